#pragma once
// Game-wide helpers, net's part: the client's send operations and pausing. The economy's part is
// progress/GameFuncEconomy.h, the dialogs' part ui/GameFuncUi.h.
#include <cstdint>
#include <string>

#include "engine/net/MessageBase.h"
#include "engine/net/MsgId.h"
#include "map/GameMode.h"

namespace bg::GameFunc {

// Through this device's client to the host; nothing without a client.
void SendMsg(int16_t msgType, const MessageBase& msg);
// The same for a game message: msg must be the record clients send under that identifier.
template <typename ToHost, typename ToClient, typename M>
void SendMsg(MsgId<ToHost, ToClient> id, const M& msg) {
    CheckMsgRecord<MsgColumn<ToHost>, M>();
    SendMsg(id.value, msg);
}
// Asks every device to open or close a dialog (CtrlDialog).
void SendCtrlDialogMsg(const std::string& dialogName, bool isOpen);
// Asks the host to pause or resume (Pause).
void PauseGame(PAUSE_TYPE pauseType, bool bShowInterstitial);

}  // namespace bg::GameFunc
