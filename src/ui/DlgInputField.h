#pragma once
// The game's text box, used for names (a LAN room, a map to save). Open it with Ask:
//
//   DlgInputField::Ask(title, hint, [](const std::string& name) { ... }, nullptr, currentName);
//
// The OK action gets a text that is not empty; the cancel action may be null.
#include "ui/DlgInputFieldBase.h"

namespace bg {

class DlgInputField : public DlgInputFieldBase {
    BG_COMPONENT(DlgInputField)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgInputField"}); }

    // Opens the box (or reuses the open one) filled with these; none without a main canvas.
    static DlgInputField* Ask(const std::string& strTitle, const std::string& strHint,
                              std::function<void(const std::string&)> onOk, std::function<void()> onCancel,
                              const std::string& strText = {});
};

}  // namespace bg
