#include "net/GameFunc.h"

#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"

namespace bg {

void GameFunc::SendMsg(int16_t msgType, const MessageBase& msg) {
    if (const auto& client = NetworkMgr::Instance().client()) client->Send(msgType, msg);
}

void GameFunc::SendCtrlDialogMsg(const std::string& dialogName, bool isOpen) {
    MsgCtrlDialog msg;
    msg.dialogName = dialogName;
    msg.isOpen = isOpen;
    SendMsg(MsgDefine::CtrlDialog, msg);
}

}  // namespace bg
