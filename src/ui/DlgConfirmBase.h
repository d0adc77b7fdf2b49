#pragma once
// A message box with OK (and Cancel): the caller's actions run after the box has closed, so an
// action may open the next box, even under the same id.
#include <functional>
#include <string>

#include "core/RectLayoutData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgConfirmBase : public DlgBase {
    BG_COMPONENT(DlgConfirmBase)
public:
#define BG_DLG_CONFIRM_TYPE(X) X(OK, 0) X(OK_CANCEL, 1)
    BG_DEFINE_MEMBER_ENUM(TYPE, BG_DLG_CONFIRM_TYPE)

    // An OK box shows its one button centred; a two-button box has both where the template puts
    // them, also when the same box showed one button before. Empty captions keep the template's.
    void SetMessage(const std::string& strMsg, TYPE type, std::function<void()> onBnOK,
                    std::function<void()> onBnCancel, const std::string& strOkText = {},
                    const std::string& strCancelText = {});

    void OnBnOK();
    // Cancel and the close button.
    void OnBnCancel();

protected:
    DlgConfirmBase() = default;
    void Awake() override;

    WidgetRef<Text> m_text{this, "Message"};
    WidgetRef<Button> m_bnOK{this, "BtnOK"};
    WidgetRef<Button> m_bnCancel{this, "BtnCancel"};
    WidgetRef<Button> m_bnClose{this, "BtnClose"};
    WidgetRef<Text> m_textOk{this, "Panel/BtnOK/Label"};
    WidgetRef<Text> m_textCancel{this, "Panel/BtnCancel/Label"};
    std::function<void()> m_onBnOK;
    std::function<void()> m_onBnCancel;

private:
    RectLayoutData m_okLayout;  // the template's place of the OK button
    // Closes the box, then runs the action (kept aside: the box may be gone by then).
    void CloseAndRun(std::function<void()> action);
};

}  // namespace bg
