/*
 * Builds message records and sends them through this device's current client; the dialog and pause
 * helpers both end in SendMsg, so without a client they quietly do nothing, changing no local
 * state.
 */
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

void GameFunc::PauseGame(PAUSE_TYPE pauseType, bool bShowInterstitial) {
    MsgPause msg;
    msg.pauseType = pauseType;
    msg.bShowInterstitial = bShowInterstitial;
    SendMsg(MsgDefine::Pause, msg);
}

}  // namespace bg
