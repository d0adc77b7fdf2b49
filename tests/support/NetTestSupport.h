#pragma once
// Helpers for tests that speak ENet over loopback.
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/net/NetServer.h"
#include "engine/net/NetTransport.h"

namespace bg::test {

// Pumps the transport until done() holds; false after `limit` of wall-clock time.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        NetTransport::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The first block of `count` free ports from near `first`, else 1000 higher and so on: a test run of
// another build on this machine may hold the usual ones. Each process starts its search at its own
// offset, so that parallel cases of one test do not probe the same port and then race to listen on it;
// the offsets of processes started one after the other lie far apart, since the tests they run often
// start from neighbouring ports.
inline int FreePorts(int first, int count = 1) {
    const int offset = static_cast<int>(getpid() * 97 % 500) * count;
    for (int base = first + offset; base + count <= 65535; base += 1000) {
        std::vector<std::shared_ptr<NetServer>> probes;
        bool free = true;
        for (int port = base; free && port < base + count; ++port) {
            probes.push_back(NetServer::Create());
            probes.back()->SetListenAddress("127.0.0.1");
            free = probes.back()->Listen(port);
        }
        if (free) return base;
    }
    return first;
}

// Listens on a free port from near `first` and returns it, 0 when none was had: a port found free can
// still be taken by another test before it is listened on, so a refused listen moves on to another.
inline int ListenOnFreePort(NetServer& server, int first) {
    for (int attempt = 0; attempt < 10; ++attempt)
        if (const int port = FreePorts(first + attempt * 1013); server.Listen(port)) return port;
    return 0;
}

}  // namespace bg::test
