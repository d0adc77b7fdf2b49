#pragma once
// The client's answers to the connection and the set-up of a game: players, teams, the map and
// the roles the host announces.
#include "engine/net/NetClient.h"

namespace bg {

class ClientMessage {
public:
    static ClientMessage& Instance();
    ClientMessage(const ClientMessage&) = delete;
    ClientMessage& operator=(const ClientMessage&) = delete;

    // The client the handlers were last registered on; it answers the connect notification.
    static inline NetClient* myClient = nullptr;

    bool RegisterMessage(NetClient& client);

private:
    ClientMessage() = default;
};

}  // namespace bg
