// A move intent from one client to another through the game's host, over 127.0.0.1. The host is a
// child process running the game's main loop at 60 frames a second (its networking opened to remote
// players, a stage-sized map); the two clients here register as players, and one sends pad moves
// at random moments of the host's frame while the other waits for the relay, both waiting on their
// sockets in between as a game's loop does. Beside each intent, in the same run, the same trip
// through a bare transport server in this process, pumped without pause: the raw ENet round trip. Argument 1:
// the host waits on its sockets between frames, as the game's loop does; 0: it sleeps between frames instead,
// so that a message waits for the next frame.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetTransport.h"
#include "engine/net/RemoteClient.h"
#include "engine/platform/Platform.h"
#include "net/ConnectMgr.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"
#include "server/NetworkSetup.h"
#include "world/Game.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHostPort = 47980;
constexpr int kRawPort = 47985;
constexpr const char* kLoopback = "127.0.0.1";
constexpr auto kDeadline = std::chrono::seconds(5);

// The host's process: the game's networking and main loop until the benchmark closes its end of
// `lifeline` (or goes away).
[[noreturn]] void RunHost(int lifeline, bool waitOnSockets) {
    PlatformOptions options;
    options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    options.dataDir = (std::filesystem::temp_directory_path() / "blastgrid-bench-host").string();
    Platform::Init(options);
    Engine engine;
    Time::setTargetFrameRate(60);
    auto* layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    layer->OnInitCustomMap({31, 19}, GROUND_TYPE::TYPE1);
    Game::Instance();
    InstallGameHooks();
    InstallGameNetworking();
    NetworkMgr::Instance().server().SetListenAddress(kLoopback);
    NetworkMgr::Instance().setServerPort(kHostPort);
    if (!ConnectMgr::Instance().CreateHost() || NetworkMgr::Instance().serverPort() != kHostPort) _exit(1);
    NetworkMgr::Instance().OpenToRemotePlayers();
    if (!waitOnSockets) engine.SetIdleWait(nullptr);
    engine.AddFrameHook(FramePhase::Input, [&engine, lifeline] {
        pollfd end{lifeline, POLLIN, 0};
        if (poll(&end, 1, 0) != 0) engine.Quit();  // closed: nothing to read but the end
    });
    engine.Run();
    _exit(0);
}

// Pumps every endpoint of this process until done() holds; false after the deadline.
bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + kDeadline;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        NetTransport::Pump();
    }
    return true;
}

// The same, waiting on the sockets between pumps as a game's loop does between frames.
bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + kDeadline;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        NetTransport::WaitAndPump(0.001);
    }
    return true;
}

std::shared_ptr<RemoteClient> Connect(int port) {
    auto client = RemoteClient::Create();
    client->Configure(NetworkMgr::connectionConfig(), 1);
    client->SetBatchingDelay(0);
    client->Connect(kLoopback, port);
    return client;
}

double Percentile(std::vector<double> micros, int percent) {
    std::sort(micros.begin(), micros.end());
    return micros[std::min(micros.size() - 1, micros.size() * static_cast<size_t>(percent) / 100)];
}

// The child host, ended and reaped on every way out of the benchmark.
struct HostProcess {
    pid_t pid = -1;
    int lifeline = -1;  // our end of the pipe

    bool Start(bool waitOnSockets) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[1]);
            RunHost(fds[0], waitOnSockets);
        }
        close(fds[0]);
        lifeline = fds[1];
        return pid > 0;
    }
    ~HostProcess() {
        if (lifeline >= 0) close(lifeline);
        if (pid <= 0) return;
        // It quits within a frame of seeing the pipe closed; one that does not is killed.
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

void BM_RelayThroughHost(benchmark::State& state) {
    HostProcess host;
    if (!host.Start(state.range(0) != 0)) {
        state.SkipWithError("no host process");
        return;
    }
    // The host takes a moment to start listening: clients that time out try again.
    std::shared_ptr<RemoteClient> sender, receiver;
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline && !(sender && sender->isConnected() && receiver->isConnected())) {
        sender = Connect(kHostPort);
        receiver = Connect(kHostPort);
        const auto attempt = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < attempt && !(sender->isConnected() && receiver->isConnected()))
            NetTransport::Pump();
    }
    if (!sender || !sender->isConnected() || !receiver->isConnected()) {
        state.SkipWithError("the host process did not take the clients");
        return;
    }
    MsgPlayerInfo player;
    player.userName = "bench";
    player.guid = "relay-sender";
    sender->Send(MsgDefine::PlayerInfo, player);
    player.guid = "relay-receiver";
    receiver->Send(MsgDefine::PlayerInfo, player);
    int relayed = 0;
    receiver->RegisterHandler(MsgDefine::PlayerMove.value, [&](NetMessage&) { ++relayed; });
    MsgPlayerMove move;
    move.guid = "relay-sender";
    move.posWorld = {1.5f, 0, 1.5f};
    move.dierction = {1, 0};
    // Registered once the host relays the first move.
    if (!PumpUntil([&] {
            sender->Send(MsgDefine::PlayerMove, move);
            const auto wait = Clock::now() + std::chrono::milliseconds(50);
            while (relayed == 0 && Clock::now() < wait)
                NetTransport::Pump();
            return relayed > 0;
        })) {
        state.SkipWithError("the host relayed no move");
        return;
    }
    const auto settle = Clock::now() + std::chrono::milliseconds(200);  // the warm-up's late relays
    while (Clock::now() < settle)
        NetTransport::Pump();

    // The bare server: the same trip between two clients without the game or its frames.
    auto raw = NetServer::Create();
    raw->SetListenAddress(kLoopback);
    raw->Configure(NetworkMgr::connectionConfig(), 2);
    raw->SetBatchingDelay(0);
    if (!raw->Listen(kRawPort)) {
        state.SkipWithError("port 47985 is taken");
        return;
    }
    raw->RegisterHandler(MsgDefine::PlayerMove.value, [&](NetMessage& m) {
        raw->SendToAll(MsgDefine::PlayerMove, m.ReadMessage<MsgPlayerMove>());
    });
    auto rawSender = Connect(kRawPort);
    auto rawReceiver = Connect(kRawPort);
    int rawRelayed = 0;
    rawReceiver->RegisterHandler(MsgDefine::PlayerMove.value, [&](NetMessage&) { ++rawRelayed; });
    if (!PumpUntil([&] { return rawSender->isConnected() && rawReceiver->isConnected(); })) {
        state.SkipWithError("no raw connection");
        return;
    }

    std::mt19937 rng(1);
    std::uniform_real_distribution<double> gap(0.0, 1.0 / 60);  // anywhere in the host's frame
    std::vector<double> micros, rawMicros;
    for (auto _ : state) {
        state.PauseTiming();
        const auto sendAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(gap(rng)));
        for (auto now = Clock::now(); now < sendAt; now = Clock::now())
            NetTransport::WaitAndPump(std::chrono::duration<double>(sendAt - now).count());
        state.ResumeTiming();
        move.dierction = {-move.dierction.x, 0};
        const int expected = relayed + 1;
        auto start = Clock::now();
        sender->Send(MsgDefine::PlayerMove, move);
        if (!WaitUntil([&] { return relayed >= expected; })) {
            state.SkipWithError("a move was not relayed");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        const int rawExpected = rawRelayed + 1;
        start = Clock::now();
        rawSender->Send(MsgDefine::PlayerMove, move);
        if (!PumpUntil([&] { return rawRelayed >= rawExpected; })) {
            state.SkipWithError("a raw move was not relayed");
            return;
        }
        rawMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["p50_us"] = Percentile(micros, 50);
    state.counters["p99_us"] = Percentile(micros, 99);
    state.counters["raw_p50_us"] = Percentile(rawMicros, 50);
    state.counters["raw_p99_us"] = Percentile(rawMicros, 99);
    for (auto* client : {sender.get(), receiver.get(), rawSender.get(), rawReceiver.get()})
        client->Shutdown();
    raw->Shutdown();
}
BENCHMARK(BM_RelayThroughHost)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
