#include "engine/net/NetTransport.h"

#include <enet/enet.h>
#include <poll.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"

namespace bg {
namespace {

struct Endpoints {
    std::vector<std::weak_ptr<NetServer>> servers;
    std::vector<std::weak_ptr<NetClient>> clients;
    // Held by the hook itself: it expires with the engine that ran it, even when a later engine takes
    // the same address.
    std::weak_ptr<void> hookAlive;
    const Engine* attachedTo = nullptr;
};

Endpoints& Registry() {
    static Endpoints endpoints;
    return endpoints;
}

template <typename T>
void PumpAll(std::vector<std::weak_ptr<T>>& list) {
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
    // A copy: handlers may make or drop endpoints. Holding each one keeps it alive while it runs.
    const auto snapshot = list;
    for (const auto& weak : snapshot)
        if (const auto endpoint = weak.lock()) endpoint->Pump();
}

}  // namespace

void NetTransport::Pump() {
    PumpAll(Registry().servers);
    PumpAll(Registry().clients);
}

void NetTransport::WaitAndPump(double seconds) {
    if (seconds <= 0) return;
    std::vector<pollfd> sockets;
    const auto add = [&sockets](const ENetHost* host) {
        if (host) sockets.push_back({host->socket, POLLIN, 0});
    };
    for (const auto& weak : Registry().servers)
        if (const auto server = weak.lock()) add(server->enetHost());
    for (const auto& weak : Registry().clients)
        if (const auto client = weak.lock()) add(client->enetHost());
    if (sockets.empty()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return;
    }
    const auto nanos = static_cast<long long>(seconds * 1e9);
    const timespec timeout{static_cast<time_t>(nanos / 1'000'000'000),
                           static_cast<long>(nanos % 1'000'000'000)};
    if (ppoll(sockets.data(), sockets.size(), &timeout, nullptr) > 0) Pump();
}

void NetTransport::Track(const std::shared_ptr<NetServer>& server) {
    if (server) Registry().servers.push_back(server);
    AttachToEngine();
}

void NetTransport::Track(const std::shared_ptr<NetClient>& client) {
    if (client) Registry().clients.push_back(client);
    AttachToEngine();
}

void NetTransport::AttachToEngine() {
    if (!Engine::HasInstance()) return;
    Engine& engine = Engine::Instance();
    Endpoints& r = Registry();
    if (r.attachedTo == &engine && !r.hookAlive.expired()) return;
    auto alive = std::make_shared<int>(0);
    r.hookAlive = alive;
    r.attachedTo = &engine;
    // Stays for the engine's life: an empty pump costs nothing, and removing a hook while the
    // transport phase runs would disturb the other hooks of that phase.
    engine.AddFrameHook(FramePhase::Transport, [alive] { NetTransport::Pump(); });
    engine.SetIdleWait(&NetTransport::WaitAndPump);
}

}  // namespace bg
