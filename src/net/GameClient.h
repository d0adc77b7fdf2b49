#pragma once
// The client side of this device's connection: wiring the client's message handlers onto the
// current client, and clearing the client's player registry when the connection stops.
#include <functional>

#include "engine/net/NetClient.h"

namespace bg {

class GameClient {
public:
    static GameClient& Instance();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // Registers the client handlers on NetworkMgr's client; nothing without a client.
    void OnStartClient();
    void OnStopClient();

    // Where the client handlers plug in: registering both handler sets on a client (the set-up
    // handlers first, then the play handlers), and clearing the client's player registry.
    std::function<void(NetClient& client)> registerHandlers;
    std::function<void()> clearPlayers;

private:
    GameClient() = default;
};

}  // namespace bg
