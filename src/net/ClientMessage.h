#pragma once
// The client's answers to the connection and the set-up of a game: players, teams, the map and
// the roles the host announces.
#include <functional>
#include <string>

#include "engine/net/NetClient.h"

namespace bg {

class ClientMessage {
public:
    static ClientMessage& Instance();
    ClientMessage(const ClientMessage&) = delete;
    ClientMessage& operator=(const ClientMessage&) = delete;

    // The client the handlers were last registered on; it answers the connect notification.
    static inline NetClient* myClient = nullptr;
    // The stored user name this device's player announces (installed at start-up).
    static inline std::function<std::string()> userName;
    static constexpr const char* DEFAULT_USER_NAME = "UnNamed";

    bool RegisterMessage(NetClient& client);

private:
    ClientMessage() = default;
};

}  // namespace bg
