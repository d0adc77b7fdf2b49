#pragma once
// Pumps every transport endpoint of the process once per frame, in the engine's Transport phase:
// every server first, then every client, each in the order they were made. So a message the host
// sends to its own local client while handling a request reaches that client in the same frame.
// Between frames the engine waits on the endpoints' sockets, and a message that arrives then is
// pumped (and so relayed) at once instead of with the next frame.
#include <memory>

namespace bg {

class NetServer;
class NetClient;

class NetTransport {
public:
    // Delivers what has arrived at every live endpoint; the engine's frame calls it, and programs
    // without an engine (tools, benchmarks) may call it themselves.
    static void Pump();
    // Waits up to `seconds` until a packet reaches one of the endpoints' sockets, then pumps them
    // all; sleeps the whole time when no endpoint has a socket. The engine's idle wait.
    static void WaitAndPump(double seconds);

    // Endpoints register when they are made and drop out when their last owner lets go.
    static void Track(const std::shared_ptr<NetServer>& server);
    static void Track(const std::shared_ptr<NetClient>& client);
    // Puts the pump into the frame of the current engine, and the wait between its frames, once per
    // engine; nothing without one.
    static void AttachToEngine();
};

}  // namespace bg
