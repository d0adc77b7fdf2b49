// A move intent from one client to another through the game's host, over 127.0.0.1. The host is a
// child process running the game's main loop at 60 frames a second (its networking opened to remote
// players, a stage-sized map); the two clients here register as players, and one sends pad moves
// at random moments of the host's frame while the other waits for the relay, both waiting on their
// sockets in between as a game's loop does. Beside each intent, in the same run, the same trip
// through a bare transport server in this process, pumped without pause: the raw ENet round trip;
// and a plain UDP echo through a child process asleep on its socket, the machine's own cost of
// waking a process (what the host's trip cannot be faster than). Argument 1:
// the host waits on its sockets between frames, as the game's loop does; 0: it sleeps between frames instead,
// so that a message waits for the next frame.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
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
constexpr int kEchoPort = 47986;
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

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, kLoopback, &address.sin_addr);
    return address;
}

// The echo's process: sends every datagram back until `lifeline` closes, asleep in between.
[[noreturn]] void RunEcho(int lifeline) {
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in address = LoopbackAddress(kEchoPort);
    if (sock < 0 || bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) _exit(1);
    for (;;) {
        pollfd fds[2] = {{sock, POLLIN, 0}, {lifeline, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || fds[1].revents) _exit(0);
        char byte[64];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got =
            recvfrom(sock, byte, sizeof byte, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got > 0)
            sendto(sock, byte, static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    }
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

// A child process (the host, the echo), ended and reaped on every way out of the benchmark.
struct ChildProcess {
    pid_t pid = -1;
    int lifeline = -1;  // our end of the pipe

    bool Start(const std::function<void(int lifeline)>& run) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[1]);
            run(fds[0]);
            _exit(0);
        }
        close(fds[0]);
        lifeline = fds[1];
        return pid > 0;
    }
    ~ChildProcess() {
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
    ChildProcess host, echo;
    const bool waitOnSockets = state.range(0) != 0;
    if (!host.Start([waitOnSockets](int lifeline) { RunHost(lifeline, waitOnSockets); }) ||
        !echo.Start(RunEcho)) {
        state.SkipWithError("no host or echo process");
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

    const int echoSocket = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in echoAddress = LoopbackAddress(kEchoPort);
    if (echoSocket < 0 ||
        connect(echoSocket, reinterpret_cast<const sockaddr*>(&echoAddress), sizeof echoAddress) != 0) {
        state.SkipWithError("no echo socket");
        return;
    }
    // The echo binds in its own time: a ping unanswered for 100 ms is sent again.
    const auto echoTrip = [echoSocket](int waitMs) {
        const char ping = 1;
        char pong = 0;
        pollfd reply{echoSocket, POLLIN, 0};
        return send(echoSocket, &ping, 1, 0) == 1 && poll(&reply, 1, waitMs) == 1 &&
               recv(echoSocket, &pong, 1, 0) == 1;
    };
    bool echoReady = false;
    for (int attempt = 0; attempt < 50 && !echoReady; ++attempt)
        echoReady = echoTrip(100);
    if (!echoReady) {
        state.SkipWithError("the echo process did not answer");
        close(echoSocket);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (char late = 0; recv(echoSocket, &late, 1, MSG_DONTWAIT) == 1;) {
    }  // answers to pings sent again

    std::mt19937 rng(1);
    std::uniform_real_distribution<double> gap(0.0, 1.0 / 60);  // anywhere in the host's frame
    std::vector<double> micros, rawMicros, echoMicros;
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
        start = Clock::now();
        if (!echoTrip(1000)) {
            state.SkipWithError("an echo was lost");
            close(echoSocket);
            return;
        }
        echoMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    close(echoSocket);
    state.counters["p50_us"] = Percentile(micros, 50);
    state.counters["p99_us"] = Percentile(micros, 99);
    state.counters["raw_p50_us"] = Percentile(rawMicros, 50);
    state.counters["raw_p99_us"] = Percentile(rawMicros, 99);
    state.counters["echo_p50_us"] = Percentile(echoMicros, 50);
    state.counters["echo_p99_us"] = Percentile(echoMicros, 99);
    for (auto* client : {sender.get(), receiver.get(), rawSender.get(), rawReceiver.get()})
        client->Shutdown();
    raw->Shutdown();
}
BENCHMARK(BM_RelayThroughHost)->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
