#pragma once
// Creating and tearing down this device's host: its server, the host's match loop, its local client
// and the client's handlers.
#include <functional>

namespace bg {

class ConnectMgr {
public:
    static ConnectMgr& Instance();
    ConnectMgr(const ConnectMgr&) = delete;
    ConnectMgr& operator=(const ConnectMgr&) = delete;

    // Server, host loop, local client, client handlers; true only when all of them started. A host
    // that is already running is stopped first, so that a new host starts with empty registries.
    bool CreateHost();
    // Client, server, host loop and client side, in that order; also without a host.
    void StopConnect();

    // Where the host's match loop plugs in: resetting its state and registering the host's handlers
    // on start; leaving the match and clearing the host's player registry on stop.
    std::function<void()> onStartServer;
    std::function<void()> onStopServer;

private:
    ConnectMgr() = default;
};

}  // namespace bg
