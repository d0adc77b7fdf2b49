#pragma once
// The game's confirmation box, open once per message id: showing a message under an id that is
// already open reuses that box.
#include "ui/DlgConfirmBase.h"

namespace bg {

class DlgConfirm : public DlgConfirmBase {
    BG_COMPONENT(DlgConfirm)
public:
    static auto Attributes() {
        return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgConfirm"}, MultiInstanceAttribute{});
    }

    // One OK button. None without a main canvas or for an empty id.
    static DlgConfirm* ShowMessage(const std::string& idMsg, const std::string& strMsg);
    static DlgConfirm* ShowMessage(const std::string& idMsg, const std::string& strMsg, TYPE type,
                                   std::function<void()> onBnOK, std::function<void()> onBnCancel,
                                   const std::string& strOkText = {}, const std::string& strCancelText = {});
};

}  // namespace bg
