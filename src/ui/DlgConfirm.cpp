/*
 * Opens a confirmation box under a message id and fills it; the short form passes on to the full
 * one with a lone OK button and no actions.
 */
#include "ui/DlgConfirm.h"

#include "ui/UIManager.h"

namespace bg {

DlgConfirm* DlgConfirm::ShowMessage(const std::string& idMsg, const std::string& strMsg) {
    return ShowMessage(idMsg, strMsg, TYPE::OK, nullptr, nullptr);
}

DlgConfirm* DlgConfirm::ShowMessage(const std::string& idMsg, const std::string& strMsg, TYPE type,
                                    std::function<void()> onBnOK, std::function<void()> onBnCancel,
                                    const std::string& strOkText, const std::string& strCancelText) {
    DlgConfirm* dlg = UIManager::Instance().OpenMultiDialog<DlgConfirm>(idMsg);
    // OpenMultiDialog may give no box; the null then goes back to the caller and neither action
    // runs.
    if (dlg)
        dlg->SetMessage(strMsg, type, std::move(onBnOK), std::move(onBnCancel), strOkText, strCancelText);
    return dlg;
}

BG_REGISTER_DIALOG(DlgConfirm, DlgConfirmBase)

}  // namespace bg
