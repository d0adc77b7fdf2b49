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
// offset, so that parallel cases of one test do not probe the same port and then race to listen on it.
inline int FreePorts(int first, int count = 1) {
    const int offset = static_cast<int>(getpid() % 500) * count;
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

}  // namespace bg::test
