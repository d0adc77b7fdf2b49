#pragma once
// Shown while the match is paused for a reward video: Continue asks the host to resume (the client
// closes this panel once the match runs again); Close only closes it.
#include "engine/ui/Selectable.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgContinue : public DlgBase {
    BG_COMPONENT(DlgContinue)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgContinue"}); }

    void OnBnContinue();
    void OnBnClose();

protected:
    void Awake() override;

private:
    WidgetRef<Button> m_btnContinue{this, "BtnContinue"};
    WidgetRef<Button> m_btnClose{this, "BtnClose"};
};

}  // namespace bg
