#pragma once
// Shown while the match waits for another player who paused it; the client closes it when the
// match resumes.
#include "ui/DlgBase.h"

namespace bg {

class DlgWaiting : public DlgBase {
    BG_COMPONENT(DlgWaiting)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgWaiting"}); }
};

}  // namespace bg
