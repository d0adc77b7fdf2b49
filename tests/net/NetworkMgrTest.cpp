// The device's connection state: hosting with port fall-back, the host's seams, the local client's
// start-up exchange, joining a host, and the small send operations. Each test on ports of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "TestWorld.h"
#include "engine/Time.h"
#include "engine/net/NetTransport.h"
#include "net/ConnectMgr.h"
#include "net/GameClient.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"

namespace bg {
namespace {

using test::FreePorts;
using test::PumpUntil;

using namespace std::chrono_literals;

// Servers that hold ports, so that the device's server must look further.
std::vector<std::shared_ptr<NetServer>> OccupyPorts(int first, int count) {
    // The returned servers own their ports: the ports stay taken as long as the caller keeps the
    // vector, so it has to be stored in a variable.
    std::vector<std::shared_ptr<NetServer>> held;
    for (int port = first; port < first + count; ++port) {
        auto server = NetServer::Create();
        // The same address UsePort gives the device's server, so that the two really compete for
        // the port.
        server->SetListenAddress("127.0.0.1");
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(server->Listen(port)) << port;
        held.push_back(server);
    }
    return held;
}

class NetworkMgrTest : public ::testing::Test {
protected:
    // Has to run before hosting starts, since the port set here is where the search for a free one
    // begins.
    void UsePort(int port) {
        network.server().SetListenAddress("127.0.0.1");
        network.setServerPort(port);
    }

    // The seams as the host and client handlers will fill them, recording what ran.
    void InstallSeams() {
        // The entry notes whether the server is already active, which pins the order: listening
        // first, then the seam that registers the host's handlers.
        ConnectMgr::Instance().onStartServer = [this] {
            calls.push_back(network.server().active() ? "start server (listening)" : "start server");
            network.server().RegisterHandler(TransportMsg::Connect, [this](NetMessage& m) {
                calls.push_back("host: connect " + std::to_string(m.connectionId));
            });
            network.server().RegisterHandler(MsgDefine::GameInfo, [this](NetMessage& m) {
                // The frame number in the entry lets a test see whether request and answer were
                // handled in the same frame.
                calls.push_back("host: game info @" + std::to_string(Time::frameCount()));
                network.server().SendToClient(m.connectionId, MsgDefine::GameInfo, MsgGameInfo{});
            });
        };
        ConnectMgr::Instance().onStopServer = [this] { calls.push_back("stop server"); };
        // Checks that the client passed in is the one the network manager already holds, because
        // the handlers send through the manager and not through this argument.
        GameClient::Instance().registerHandlers = [this](NetClient& client) {
            calls.push_back(&client == network.client().get() ? "register client handlers" : "wrong client");
            client.RegisterHandler(TransportMsg::Connect, [this](NetMessage&) {
                calls.push_back("client: connect");
                // The client speaks first: its request goes out while it handles its own connect
                // message, and that starts the exchange.
                GameFunc::SendMsg(MsgDefine::GameInfo, MsgNone{});
            });
            client.RegisterHandler(MsgDefine::GameInfo, [this](NetMessage&) {
                calls.push_back("client: game info @" + std::to_string(Time::frameCount()));
            });
        };
        GameClient::Instance().clearPlayers = [this] { calls.push_back("clear players"); };
    }

    // One event log for both sides, so a test can compare the order of host and client steps in a
    // single list.
    test::TestWorld world;
    NetworkMgr& network = NetworkMgr::Instance();
    std::vector<std::string> calls;
};

TEST_F(NetworkMgrTest, StartupServerTakesTheNextPortWhenTheFirstIsBusy) {
    // Two neighbouring ports are asked for: the first gets occupied and the second must stay free
    // for the fall-back.
    const int base = FreePorts(47400, 2);
    const auto held = OccupyPorts(base, 1);
    UsePort(base);
    EXPECT_TRUE(network.StartupServer());
    // The manager keeps the port that was really opened, and not the one it was asked for.
    EXPECT_EQ(network.serverPort(), base + 1);
    EXPECT_TRUE(NetworkFunc::IsHost());
    network.StopServer();
    EXPECT_FALSE(NetworkFunc::IsHost());
}

// Hosting tries the configured port and the five after it, so six busy ports leave nothing to
// take.
TEST_F(NetworkMgrTest, HostingFailsWhenSixPortsInARowAreBusy) {
    const int base = FreePorts(47410, 6);
    const auto held = OccupyPorts(base, 6);
    UsePort(base);
    InstallSeams();
    test::LogCapture log;
    EXPECT_FALSE(ConnectMgr::Instance().CreateHost());
    // After the failure the port stays at the last one tried, base + 5, and does not return to the
    // first.
    EXPECT_EQ(network.serverPort(), base + 5);
    EXPECT_TRUE(log.Contains(LogType::Error, "NetworkMgr.SetupServer error!"));
    EXPECT_TRUE(log.Contains(LogType::Error, "ConnectMgr.CreateHost  error! StartupServer failed!"));
    // Neither side's seam may run when listening failed, and no local client is left behind.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(NetworkFunc::IsHost());
    EXPECT_EQ(network.client(), nullptr);
}

// The start-up exchange: the client announces itself once connected, the host answers while handling
// the request, and the answer reaches the local client in that same frame.
TEST_F(NetworkMgrTest, CreateHostWiresBothSidesAndTheLocalClientTalksToItsHost) {
    UsePort(FreePorts(47420));
    InstallSeams();
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    EXPECT_TRUE(NetworkFunc::IsHost());
    ASSERT_NE(network.client(), nullptr);
    EXPECT_TRUE(network.client()->isConnected());
    // When CreateHost returns, the local client already counts as connected, yet no connect
    // message has been handled. Those wait for the next frame, which gives the caller time to
    // register handlers.
    EXPECT_EQ(calls, (std::vector<std::string>{"start server (listening)", "register client handlers"}));

    calls.clear();
    // The first frame handles both connects, and the client sends its request in it. The second
    // frame handles the request and the answer.
    world.StepFrames(2);
    // Read after stepping, so it is the number of the second frame, and both game info entries
    // must carry it.
    const std::string frame2 = "@" + std::to_string(Time::frameCount());
    EXPECT_EQ(calls, (std::vector<std::string>{"host: connect 0", "client: connect",
                                               "host: game info " + frame2, "client: game info " + frame2}));

    calls.clear();
    ConnectMgr::Instance().StopConnect();
    // The server side is stopped before the players are cleared on the client side.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop server", "clear players"}));
    EXPECT_FALSE(NetworkFunc::IsHost());
    EXPECT_EQ(network.client(), nullptr);
}

TEST_F(NetworkMgrTest, CreatingAHostAgainReplacesTheRunningOne) {
    const int port = FreePorts(47425);
    UsePort(port);
    InstallSeams();
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    // Kept just to compare addresses; it must not be dereferenced once the second host has
    // replaced this client.
    const NetClient* first = network.client().get();
    world.StepFrames(1);
    calls.clear();
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    EXPECT_EQ(network.serverPort(), port) << "the old host let go of its port";
    EXPECT_NE(network.client().get(), first);
    // The old host is taken down completely before the new one starts, in the same order as
    // StopConnect.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop server", "clear players", "start server (listening)",
                                               "register client handlers"}));
    calls.clear();
    world.StepFrames(1);
    // The new connection begins again with number 0, as nothing of the old numbering carries over.
    EXPECT_EQ(calls, (std::vector<std::string>{"host: connect 0", "client: connect"}));
}

// Both stop seams run even when nothing was started, so they must cope with being called in that
// state.
TEST_F(NetworkMgrTest, StopConnectWithoutAHostStillResetsBothSides) {
    InstallSeams();
    ConnectMgr::Instance().StopConnect();
    EXPECT_EQ(calls, (std::vector<std::string>{"stop server", "clear players"}));
}

TEST_F(NetworkMgrTest, JoiningAHostWhileConnectedIsRefused) {
    const int port = FreePorts(47430);
    UsePort(port);
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    const NetClient* local = network.client().get();
    test::LogCapture log;
    // The host's own local client already counts as connected, so a device that hosts cannot join
    // at the same time.
    EXPECT_FALSE(network.StartupClient("127.0.0.1", port));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "NetworkMgr.StartupClient error: Client has already connect to server!"));
    // The refusal happens before anything is replaced: the existing client is still the same
    // object.
    EXPECT_EQ(network.client().get(), local);
}

TEST_F(NetworkMgrTest, JoiningARemoteHostConnectsLater) {
    const int base = FreePorts(47435, 2);
    // Just the first port is given a server; the second stays free, and there the later attempt
    // finds nobody.
    const auto host = OccupyPorts(base, 1);
    int connects = 0;
    host[0]->RegisterHandler(TransportMsg::Connect, [&](NetMessage&) { ++connects; });
    ASSERT_TRUE(network.StartupClient("127.0.0.1", base));
    ASSERT_NE(network.client(), nullptr);
    // StartupClient returning true means that the attempt has begun, not that it succeeded. This
    // differs from the local client, which counts as connected at once.
    EXPECT_FALSE(network.client()->isConnected());
    // Waits for both ends, because the client may know of the connection before the host has
    // handled its connect message, or the other way round.
    ASSERT_TRUE(PumpUntil([&] { return network.client()->isConnected() && connects == 1; }));

    // An attempt to a host that is not there replaces the unconnected client and fails later.
    network.StopClient();
    EXPECT_EQ(network.client(), nullptr);
    ASSERT_TRUE(network.StartupClient("127.0.0.1", base + 1));
    bool lost = false;
    // Registered after StartupClient, because that call creates the client object the handler
    // belongs to. A failed attempt is reported as a disconnect.
    network.client()->RegisterHandler(TransportMsg::Disconnect, [&](NetMessage&) { lost = true; });
    // The time limit is well above the connect timeout of 2000 ms that the configuration sets, so
    // a slow failure still counts.
    ASSERT_TRUE(PumpUntil([&] { return lost; }, 8000ms));
}

TEST_F(NetworkMgrTest, SendOperationsReachOnlyWhoTheyName) {
    test::LogCapture log;
    GameFunc::SendCtrlDialogMsg("DlgStartMenu", true);  // no client yet: nothing, silently
    NetworkFunc::SendMsgToPlayer("someone", MsgDefine::UpdateLife, MsgUpdateLife{});
    NetworkFunc::SendMsgToAll<MsgCtrlDialog>(nullptr, MsgDefine::CtrlDialog);
    // Sending without a client or a matching player, or relaying a null message, is a quiet no-op
    // that does not even log.
    EXPECT_TRUE(log.lines().empty());

    UsePort(FreePorts(47440));
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    std::vector<std::string> atHost, atClient;
    network.server().RegisterHandler(MsgDefine::CtrlDialog, [&](NetMessage& m) {
        const auto msg = m.ReadMessage<MsgCtrlDialog>();
        atHost.push_back(msg.dialogName + (msg.isOpen ? " open" : " close"));
        // The body was already read once for the record of this test, yet the client still
        // receives the full dialog name, so reading a message does not use it up.
        NetworkFunc::SendMsgToAll<MsgCtrlDialog>(&m, MsgDefine::CtrlDialog);  // the host's relay
    });
    network.client()->RegisterHandler(MsgDefine::CtrlDialog, [&](NetMessage& m) {
        atClient.push_back("dialog " + m.ReadMessage<MsgCtrlDialog>().dialogName);
    });
    network.client()->RegisterHandler(MsgDefine::UpdateLife, [&](NetMessage& m) {
        atClient.push_back("life " + std::to_string(m.ReadMessage<MsgUpdateLife>().nLife));
    });
    // Turns a player's guid into a connection. "hero" gets 0, the number of the local client, and
    // an empty result means that there is nobody to send to.
    NetworkFunc::SetPlayerConnectionLookup([](const std::string& guid) -> std::optional<int> {
        if (guid == "hero") return 0;
        return std::nullopt;
    });

    GameFunc::SendCtrlDialogMsg("DlgStartMenu", true);
    MsgUpdateLife life;
    life.nLife = 2;
    NetworkFunc::SendMsgToPlayer("hero", MsgDefine::UpdateLife, life);
    // The lookup knows no "stranger", so this copy is dropped; otherwise "life 2" would appear
    // twice at the client.
    NetworkFunc::SendMsgToPlayer("stranger", MsgDefine::UpdateLife, life);
    world.StepFrames(1);
    EXPECT_EQ(atHost, std::vector<std::string>{"DlgStartMenu open"});
    // The dialog message was sent first but arrives second: it goes to the host and back, while
    // the life message goes straight from the host to the client. One frame is enough for both.
    EXPECT_EQ(atClient, (std::vector<std::string>{"life 2", "dialog DlgStartMenu"}));
}

TEST(NetworkMgrConfigTest, EveryReadIsAFreshConfigurationWithTheGamesSettings) {
    ConnectionConfig config = NetworkMgr::connectionConfig();
    EXPECT_EQ(config.connectTimeoutMs, 2000u);
    EXPECT_EQ(config.disconnectTimeoutMs, 2000u);
    EXPECT_EQ(config.pingTimeoutMs, 500u);
    EXPECT_EQ(config.packetSize, 1440u);
    EXPECT_EQ(config.channels,
              (std::vector<ChannelKind>{ChannelKind::ReliableOrdered, ChannelKind::Unreliable}));
    // Changes the local copy and reads the configuration again, so a caller that adjusts its copy
    // cannot affect later connections.
    config.connectTimeoutMs = 1;
    EXPECT_EQ(NetworkMgr::connectionConfig().connectTimeoutMs, 2000u);
    // Read from the shared instance, whose port the tests above change, so in one process this
    // also relies on those values having been reset.
    EXPECT_EQ(NetworkMgr::Instance().serverPort(), 7777);
    EXPECT_EQ(NetworkMgr::Instance().serverName(), "Local Server");
    EXPECT_EQ(NetworkMgr::Instance().maxConnections(), 7);
}

}  // namespace
}  // namespace bg
