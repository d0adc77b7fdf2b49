#pragma once
// Short-lived messages over every dialog, made from the "Toast" template under the main canvas.
#include <string>

#include "core/SceneSingleton.h"
#include "engine/Enum.h"

namespace bg {

class Toast;

class ToastMgr : public SceneSingleton<ToastMgr> {
public:
    static constexpr const char* TemplateText = "Toast";
#define BG_TOAST_POSITION(X) X(Upper, 0) X(Center, 1) X(Lower, 2)
    BG_DEFINE_MEMBER_ENUM(POSITION, BG_TOAST_POSITION)

    // At the top, middle or bottom of the canvas, centred across and `yOffset` up from there (the
    // edge of the toast nearest that side stands there), gone after `duration` seconds of real time.
    // None without a main canvas or template.
    Toast* ShowText(const std::string& strText, float duration = 2, int fontSize = 36,
                    POSITION position = POSITION::Center, float yOffset = 0);
};

}  // namespace bg
