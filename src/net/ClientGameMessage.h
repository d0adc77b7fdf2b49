#pragma once
// The client's answers to play: it applies what the host relays or decides to its own copies of
// the roles and the map. Messages naming a role this client does not have are ignored.
#include "engine/net/NetClient.h"

namespace bg {

class ClientGameMessage {
public:
    static ClientGameMessage& Instance();
    ClientGameMessage(const ClientGameMessage&) = delete;
    ClientGameMessage& operator=(const ClientGameMessage&) = delete;

    // The client the handlers were last registered on.
    static inline NetClient* myClient = nullptr;

    bool RegisterMessage(NetClient& client);

private:
    ClientGameMessage() = default;
};

}  // namespace bg
