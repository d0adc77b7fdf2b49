/*
 * Ask opens the text box through UIManager and loads it with title, hint, actions and starting
 * text.
 */
#include "ui/DlgInputField.h"

#include "ui/UIManager.h"

namespace bg {

DlgInputField* DlgInputField::Ask(const std::string& strTitle, const std::string& strHint,
                                  std::function<void(const std::string&)> onOk,
                                  std::function<void()> onCancel, const std::string& strText) {
    DlgInputField* dlg = UIManager::Instance().OpenDialog<DlgInputField>();
    if (!dlg) return nullptr;
    dlg->SetTitle(strTitle, strHint);
    // Both actions are overwritten on each call, so a reused box keeps none from its earlier
    // question.
    dlg->SetButtonCallback(std::move(onOk), std::move(onCancel));
    dlg->SetText(strText);
    dlg->FocusInput();
    return dlg;
}

BG_REGISTER_DIALOG(DlgInputField, DlgInputFieldBase)

}  // namespace bg
