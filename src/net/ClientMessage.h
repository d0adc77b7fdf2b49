#pragma once
// The client's answers to the connection and the set-up of a game: players, teams, the map and
// the roles the host announces.
#include <functional>

#include "engine/net/NetClient.h"

namespace bg {

class ClientMessage {
public:
    static ClientMessage& Instance();
    ClientMessage(const ClientMessage&) = delete;
    ClientMessage& operator=(const ClientMessage&) = delete;

    // The client the handlers were last registered on; it answers the connect notification.
    static inline NetClient* myClient = nullptr;

    // Opens (true) or closes (false) the start menu when the host says so; the start menu dialog
    // fills it, so that the network code does not depend on it.
    static inline std::function<void(bool isOpen)> showStartMenu;

    bool RegisterMessage(NetClient& client);

private:
    ClientMessage() = default;
};

}  // namespace bg
