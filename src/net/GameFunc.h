#pragma once
// Game-wide helpers; for now the client's send operations.
#include <cstdint>
#include <string>

#include "engine/net/MessageBase.h"

namespace bg {

class GameFunc {
public:
    // Through this device's client to the host; nothing without a client.
    static void SendMsg(int16_t msgType, const MessageBase& msg);
    // Asks every device to open or close a dialog (CtrlDialog).
    static void SendCtrlDialogMsg(const std::string& dialogName, bool isOpen);
};

}  // namespace bg
