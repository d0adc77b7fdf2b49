// The transport over real ENet sockets on 127.0.0.1 (each test on ports of its own) and the local
// client's in-process path.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "TestWorld.h"
#include "engine/Time.h"
#include "engine/net/EnetSupport.h"
#include "engine/net/LocalClient.h"
#include "engine/net/NetPacket.h"
#include "engine/net/NetServer.h"
#include "engine/net/NetTransport.h"
#include "engine/net/RemoteClient.h"

namespace bg {
namespace {

using test::ListenOnFreePort;
using test::PumpUntil;

using namespace std::chrono_literals;

// The field list is a macro that applies F to each type and name, and BG_MSG_FIELDS works from
// that list. The body is the fields in this order: seq in the packed form, then the text behind
// its two-byte count, so seq 9 with "ok" is 09 02 00 'o' 'k', as the raw packets further down
// spell out.
struct MsgChat final : MsgRecord<MsgChat> {
#define TEST_MSG_CHAT(F) F(int32_t, seq) F(std::string, text)
    BG_MSG_FIELDS(MsgChat, TEST_MSG_CHAT)
};

// Holds many texts so that a message can outgrow a packet while every single text stays within the
// writer's limit.
struct MsgBulk final : MsgRecord<MsgBulk> {
#define TEST_MSG_BULK(F) F(std::vector<std::string>, texts)
    BG_MSG_FIELDS(MsgBulk, TEST_MSG_BULK)
};

// On the wire the type comes first as two bytes, low byte first, so 200 appears as C8 00 in the
// raw packets below.
constexpr int16_t kChat = 200;
constexpr const char* kLoopback = "127.0.0.1";

MsgChat Chat(int32_t seq, std::string text) {
    MsgChat m;
    m.seq = seq;
    m.text = std::move(text);
    return m;
}

// Short time-outs: a lost peer shows within a second instead of ENet's thirty.
ConnectionConfig TestConfig() {
    ConnectionConfig c;
    c.connectTimeoutMs = 1000;
    c.disconnectTimeoutMs = 1000;
    c.pingTimeoutMs = 100;
    return c;
}

// What one endpoint received, in order: "connect@1", "disconnect@1", "chat@1:5:hello".
struct Inbox {
    std::vector<std::string> lines;

    // A template because servers, remote clients and local clients are all attached. The handlers
    // keep a pointer to this Inbox, so it must stay in place for as long as the endpoint may be
    // pumped.
    template <typename Endpoint>
    void Attach(Endpoint& endpoint) {
        endpoint.RegisterHandler(TransportMsg::Connect, [this](NetMessage& m) { Add("connect", m); });
        endpoint.RegisterHandler(TransportMsg::Disconnect, [this](NetMessage& m) { Add("disconnect", m); });
        endpoint.RegisterHandler(kChat, [this](NetMessage& m) {
            const auto chat = m.ReadMessage<MsgChat>();
            Add("chat", m, ":" + std::to_string(chat.seq) + ":" + chat.text);
        });
    }
    void Add(const std::string& what, const NetMessage& m, const std::string& rest = {}) {
        lines.push_back(what + "@" + std::to_string(m.connectionId) + rest);
    }
    // Counts the lines that begin with `prefix`: rfind with position 0 looks at the start and
    // nowhere else, so "connect@" does not count "disconnect@1". Without a number after the "@"
    // the count covers all connections.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& l : lines)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

// A server listening on a free port from near `first` (its port()).
std::shared_ptr<NetServer> ListeningServer(int first, int maxConnections = 4) {
    auto server = NetServer::Create();
    server->SetListenAddress(kLoopback);
    server->Configure(TestConfig(), maxConnections);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has one to return.
    EXPECT_NE(ListenOnFreePort(*server, first), 0) << "no free port from " << first;
    return server;
}

// Connect() merely starts the handshake, so callers pump until isConnected(). An Inbox attached
// after this call still sees the connect notice, which is raised while pumping.
std::shared_ptr<RemoteClient> ConnectingClient(int port) {
    auto client = RemoteClient::Create();
    client->Configure(TestConfig(), 1);
    EXPECT_TRUE(client->Connect(kLoopback, port));
    return client;
}

TEST(NetTransportTest, TwoRemoteClientsExchangeOrderedMessagesWithTheServer) {
    auto server = ListeningServer(47310);
    const int port = server->port();
    Inbox atServer;
    atServer.Attach(*server);
    // Which client gets which connection number depends on whose handshake arrives first, so each
    // client sends its name once, on a message type of its own.
    std::map<std::string, int> connectionOf;  // client name -> its connection on the server
    server->RegisterHandler(
        kChat + 1, [&](NetMessage& m) { connectionOf[m.ReadMessage<MsgChat>().text] = m.connectionId; });

    auto a = ConnectingClient(port);
    auto b = ConnectingClient(port);
    Inbox atA, atB;
    atA.Attach(*a);
    atB.Attach(*b);
    ASSERT_TRUE(PumpUntil([&] { return a->isConnected() && b->isConnected(); }));
    a->Send(kChat + 1, Chat(0, "a"));
    b->Send(kChat + 1, Chat(0, "b"));
    ASSERT_TRUE(PumpUntil([&] { return connectionOf.size() == 2; }));
    EXPECT_EQ(atServer.Count("connect@"), 2u);
    EXPECT_NE(connectionOf["a"], connectionOf["b"]);
    EXPECT_GT(connectionOf["a"], 0);  // 0 is the local client's
    // The client sees its connection to the server as 0, whatever number the server gave it.
    EXPECT_EQ(atA.lines, std::vector<std::string>{"connect@0"});

    // Many messages arrive complete and in order, larger ones fragmented on the way.
    constexpr int kMany = 600;
    for (int i = 0; i < kMany; ++i)
        ASSERT_TRUE(a->Send(kChat, Chat(i, std::string(i % 7 == 0 ? 3000 : 5, 'x'))));
    ASSERT_TRUE(PumpUntil([&] { return atServer.Count("chat@") == kMany; }));
    // Message i carries the number i, so counting along while walking the lines finds a lost,
    // doubled or swapped message at the first line that differs.
    int expected = 0;
    for (const auto& line : atServer.lines) {
        if (line.rfind("chat@", 0) != 0) continue;
        const std::string prefix =
            "chat@" + std::to_string(connectionOf["a"]) + ":" + std::to_string(expected++) + ":";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    }

    ASSERT_TRUE(server->SendToClient(connectionOf["b"], kChat, Chat(1, "to b")));
    ASSERT_TRUE(server->SendToAll(kChat, Chat(2, "to all")));
    ASSERT_TRUE(PumpUntil([&] { return atA.Count("chat@") == 1 && atB.Count("chat@") == 2; }));
    EXPECT_EQ(atA.lines.back(), "chat@0:2:to all");
    EXPECT_EQ(atB.lines[1], "chat@0:1:to b");
    // An unknown connection and a channel that does not exist are both reported through the return
    // value.
    EXPECT_FALSE(server->SendToClient(9999, kChat, Chat(3, "nobody")));
    EXPECT_FALSE(server->SendToAll(kChat, Chat(4, "no such channel"), 7));

    // The unreliable channel carries messages too (loopback does not drop them).
    ASSERT_TRUE(server->SendToClient(connectionOf["a"], kChat, Chat(5, "unreliable"), 1));
    ASSERT_TRUE(PumpUntil([&] { return atA.Count("chat@") == 2; }));

    a->Shutdown();
    const std::string goneA = "disconnect@" + std::to_string(connectionOf["a"]);
    ASSERT_TRUE(PumpUntil([&] { return atServer.Count(goneA) == 1; }, 2000ms));
    EXPECT_TRUE(b->isConnected());
    EXPECT_EQ(atServer.Count("disconnect@"), 1u);
    EXPECT_EQ(atA.Count("disconnect@"), 0u) << "a client raises no notice of its own disconnect";
}

TEST(NetTransportTest, ServerShutdownDisconnectsItsClients) {
    auto server = ListeningServer(47311);
    const int port = server->port();
    auto client = ConnectingClient(port);
    Inbox atClient;
    atClient.Attach(*client);
    ASSERT_TRUE(PumpUntil([&] { return client->isConnected(); }));
    server->Shutdown();  // perhaps before the server has seen the handshake end: told all the same
    EXPECT_FALSE(server->active());
    // 500 ms is below the time-outs of 1000 ms in TestConfig, so a notice within it must come from
    // the server's goodbye and not from the client giving up.
    ASSERT_TRUE(PumpUntil([&] { return atClient.Count("disconnect@") == 1; }, 500ms));
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->Send(kChat, Chat(0, "late")));
    EXPECT_TRUE(server->Listen(port)) << "the port is free again";
}

// A bare ENet peer of `raw` connecting to the server on `port`, with short time-outs: it lets a test
// behave like a peer the transport does not control.
ENetPeer* ConnectRawPeer(ENetHost* raw, int port) {
    ENetAddress address;
    enet_address_set_host_ip(&address, kLoopback);
    address.port = static_cast<enet_uint16>(port);
    // This queues the request and no more: the caller has to service `raw` for the handshake to
    // proceed. Null, when the host has no free peer, is passed on to the caller.
    ENetPeer* peer = enet_host_connect(raw, &address, 2, 0);
    // The 0 keeps ENet's own retry limit; the other two set both the minimum and the maximum
    // time-out to one second.
    if (peer) enet_peer_timeout(peer, 0, 1000, 1000);
    return peer;
}

// A peer that vanishes without a word is dropped after the configured time-out, not ENet's default.
TEST(NetTransportTest, VanishedPeerIsDroppedAfterTheTimeout) {
    auto server = ListeningServer(47312);
    const int port = server->port();
    Inbox atServer;
    atServer.Attach(*server);

    // No address, so the host can connect but not be connected to; one peer, two channels, no
    // bandwidth limits.
    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    ASSERT_NE(ConnectRawPeer(raw, port), nullptr);
    bool connected = false;
    // PumpUntil does not know the raw host, so the condition services it on each round. Both ends
    // must have seen the handshake end before the peer vanishes, or the server would have no
    // connection to drop.
    ASSERT_TRUE(PumpUntil([&] {
        ENetEvent e;
        while (enet_host_service(raw, &e, 0) > 0)
            connected |= e.type == ENET_EVENT_TYPE_CONNECT;
        return connected && atServer.Count("connect@") == 1;
    }));
    enet_host_destroy(raw);  // no disconnect is sent

    const auto start = std::chrono::steady_clock::now();
    // The wait is longer than the six seconds allowed below, so a drop that is merely late fails
    // on the measured time.
    ASSERT_TRUE(PumpUntil([&] { return atServer.Count("disconnect@") == 1; }, 8000ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);
}

// Whatever a peer sends, the server neither crashes nor lets it fake a notification.
TEST(NetTransportTest, HostilePacketsAreDroppedOrReadWithZeros) {
    auto server = ListeningServer(47313);
    const int port = server->port();
    Inbox atServer;
    atServer.Attach(*server);

    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetPeer* peer = ConnectRawPeer(raw, port);
    ASSERT_NE(peer, nullptr);
    // Servicing the raw host moves its handshake and acknowledgements along. A received packet
    // belongs to the receiver, who has to destroy it.
    auto serviceRaw = [&] {
        ENetEvent e;
        while (enet_host_service(raw, &e, 0) > 0)
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    };
    ASSERT_TRUE(PumpUntil([&] {
        serviceRaw();
        return atServer.Count("connect@") == 1;
    }));

    const std::vector<std::vector<uint8_t>> packets = {
        {},                                        // empty
        {0xC8},                                    // shorter than a type
        {0x02, 0x00},                              // the transport's Disconnect, faked
        {0x01, 0x00},                              // the transport's Connect, faked
        {0x63, 0x00, 0x01},                        // 99: reserved
        {0x00, 0x80},                              // negative type
        {0x2C, 0x01, 0xAA, 0xBB},                  // 300: nobody handles it
        {0xC8, 0x00},                              // chat with an empty body
        {0xC8, 0x00, 0x07, 0xFF, 0xFF, 'h', 'i'},  // chat whose text claims 65535 bytes
        {0xC8, 0x00, 0x09, 0x02, 0x00, 'o', 'k'},  // a good one last
    };
    // All go reliably on one channel and so arrive in this order. Once the good last packet has
    // shown up as the third chat, the server has dealt with the nine before it.
    for (const auto& bytes : packets)
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(raw);
    ASSERT_TRUE(PumpUntil([&] {
        serviceRaw();
        return atServer.Count("chat@") == 3;
    }));
    // Of ten packets three reach the handler. The empty body reads as seq 0 and no text, and the
    // text claiming 65535 bytes keeps the two that came. There is no second connect and no
    // disconnect, so the faked notices had no effect.
    const std::vector<std::string> expected = {"connect@1", "chat@1:0:", "chat@1:7:hi", "chat@1:9:ok"};
    EXPECT_EQ(atServer.lines, expected);
    // Sends the disconnect at once without waiting for an answer, which suits a host that is
    // destroyed on the next line.
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(raw);
}

TEST(NetTransportTest, FullServerTurnsAwayFurtherClients) {
    auto server = ListeningServer(47314, 1);
    const int port = server->port();
    auto first = ConnectingClient(port);
    ASSERT_TRUE(PumpUntil([&] { return first->isConnected(); }));
    auto second = ConnectingClient(port);
    Inbox atSecond;
    atSecond.Attach(*second);
    // The refused attempt ends in a disconnect notice. The wait is well above the connect time-out
    // of 1000 ms, so it also covers an attempt that ends by running out of time.
    ASSERT_TRUE(PumpUntil([&] { return atSecond.Count("disconnect@") == 1; }, 6000ms));
    EXPECT_FALSE(second->isConnected());
    EXPECT_TRUE(first->isConnected());
}

TEST(NetTransportTest, ListenRefusesABusyPortAndASecondListen) {
    auto first = ListeningServer(47315);
    const int port = first->port();
    auto second = NetServer::Create();
    second->SetListenAddress(kLoopback);
    EXPECT_FALSE(second->Listen(port));
    EXPECT_FALSE(second->active());
    EXPECT_FALSE(second->Listen(0));
    // 70000 does not fit the 16 bits of a port; cut to them it would be 4464, a port nobody asked
    // for.
    EXPECT_FALSE(second->Listen(70000));

    test::LogCapture log;
    EXPECT_FALSE(first->Listen(port + 1));
    // The message names the port in use, not the one just requested.
    EXPECT_TRUE(log.Contains(LogType::Error, "already listening on port " + std::to_string(port)));
    first->Shutdown();
    // The refused attempts leave the second server usable: it can listen as soon as the port is
    // free.
    EXPECT_TRUE(second->Listen(port));
}

TEST(NetTransportTest, ConnectingToANonAddressEndsInADisconnectNotice) {
    test::LogCapture log;
    auto client = RemoteClient::Create();
    Inbox inbox;
    inbox.Attach(*client);
    // The call returns false and a disconnect notice still follows, so code that waits for either
    // a connect or a disconnect does not wait forever.
    EXPECT_FALSE(client->Connect("not-an-address", 47316));
    EXPECT_TRUE(log.Contains(LogType::Error, "RemoteClient.Connect error"));
    // The first pump can deliver the notice; the second shows that it is not delivered again.
    NetTransport::Pump();
    NetTransport::Pump();
    EXPECT_EQ(inbox.lines, std::vector<std::string>{"disconnect@0"});
}

TEST(NetTransportTest, MessagesTooLargeForAPacketAreNotSent) {
    auto server = ListeningServer(47317);
    // The local client has no packets on a wire, yet the size limit is expected to hold for it
    // too, in both directions.
    auto local = server->ConnectLocalClient();
    MsgBulk bulk;
    // 32000 is below the limit of 32767 bytes for one text, but ten of them make 320000 bytes.
    bulk.texts.assign(10, std::string(32000, 'x'));  // every text fits, the whole does not
    test::LogCapture log;
    EXPECT_FALSE(server->SendToAll(kChat, bulk));
    EXPECT_FALSE(local->Send(kChat, bulk));
    EXPECT_TRUE(log.Contains(LogType::Error, "larger than"));
    MsgBulk tooLongText;
    tooLongText.texts = {std::string(40000, 'x')};
    // Connection 0 exists here, so the refusal comes from the text of 40000 bytes, which the
    // writer does not accept.
    EXPECT_FALSE(server->SendToClient(0, kChat, tooLongText));
}

// The local path inside real frames: the pump runs in the engine's transport phase.
class LocalClientTest : public ::testing::Test {
protected:
    // A member, so that an engine exists before the test body creates its endpoints and is there
    // until the body has ended.
    test::TestWorld world;
};

TEST_F(LocalClientTest, ConnectIsAnnouncedToBothSidesAtTheNextFrame) {
    auto server = ListeningServer(47318);
    Inbox atServer, atClient;
    atServer.Attach(*server);
    auto client = server->ConnectLocalClient();
    ASSERT_TRUE(client);
    atClient.Attach(*client);  // after connecting, as a host wires its client
    EXPECT_TRUE(client->isConnected());
    // ConnectLocalClient() calls no handler itself: the notices wait for the next pump, which is
    // why the client's Inbox can be attached after connecting.
    EXPECT_TRUE(atServer.lines.empty());
    world.StepFrames(1);
    EXPECT_EQ(atServer.lines, std::vector<std::string>{"connect@0"});
    EXPECT_EQ(atClient.lines, std::vector<std::string>{"connect@0"});
}

TEST_F(LocalClientTest, HostRepliesReachTheLocalClientInTheSameFrame) {
    auto server = ListeningServer(47319);
    auto client = server->ConnectLocalClient();
    std::vector<int64_t> requestFrames, replyFrames;
    // The reply is sent from inside the server's handler, while the pump is running. It must still
    // reach the client in that same pump.
    server->RegisterHandler(kChat, [&](NetMessage& m) {
        requestFrames.push_back(Time::frameCount());
        server->SendToClient(m.connectionId, kChat, Chat(m.ReadMessage<MsgChat>().seq + 1, "reply"));
    });
    client->RegisterHandler(kChat, [&](NetMessage&) { replyFrames.push_back(Time::frameCount()); });

    // Gets the connect notices out of the way, so that the next step handles the two requests.
    world.StepFrames(1);
    client->Send(kChat, Chat(1, "request"));  // sent during play: handled in the next frame's pump
    client->Send(kChat, Chat(2, "request"));
    world.StepFrames(1);
    ASSERT_EQ(requestFrames.size(), 2u);
    // Compares both entries at once: two replies, each in the frame that handled its request.
    EXPECT_EQ(replyFrames, requestFrames);
}

TEST_F(LocalClientTest, EitherSideClosingTellsTheOther) {
    auto server = ListeningServer(47320);
    Inbox atServer;
    atServer.Attach(*server);
    auto client = server->ConnectLocalClient();
    world.StepFrames(1);
    client->Send(kChat, Chat(1, "last words"));
    client->Shutdown();
    EXPECT_FALSE(client->isConnected());
    world.StepFrames(1);
    // A message sent before Shutdown() is still delivered, and ahead of the disconnect notice.
    EXPECT_EQ(atServer.lines, (std::vector<std::string>{"connect@0", "chat@0:1:last words", "disconnect@0"}));
    EXPECT_FALSE(server->SendToClient(0, kChat, Chat(2, "gone")));

    auto replaced = server->ConnectLocalClient();
    Inbox atReplaced;
    atReplaced.Attach(*replaced);
    // Taking over connection 0 closes the client that held it, before any frame has delivered that
    // client's connect notice.
    auto second = server->ConnectLocalClient();  // connection 0 names one client at a time
    Inbox atSecond;
    atSecond.Attach(*second);
    EXPECT_FALSE(replaced->isConnected());
    world.StepFrames(1);
    // The replaced client still gets both notices in order, although it was closed before the
    // first could be delivered.
    EXPECT_EQ(atReplaced.lines, (std::vector<std::string>{"connect@0", "disconnect@0"}));
    // The server hears the replaced client leave before the new one arrives, so connection 0 never
    // seems to be held twice.
    EXPECT_EQ(atServer.lines, (std::vector<std::string>{"connect@0", "chat@0:1:last words", "disconnect@0",
                                                        "connect@0", "disconnect@0", "connect@0"}));
    server->Shutdown();
    EXPECT_FALSE(second->isConnected());
    world.StepFrames(1);
    EXPECT_EQ(atSecond.lines, (std::vector<std::string>{"connect@0", "disconnect@0"}));
    EXPECT_EQ(atServer.lines.size(), 6u) << "a server that shut down hears nothing more";
    test::LogCapture log;
    // The client object outlives its connection: sending then fails with a logged error. The
    // stopped server in turn hands out no new client but null.
    EXPECT_FALSE(second->Send(kChat, Chat(3, "nobody listens")));
    EXPECT_TRUE(log.Contains(LogType::Error, "LocalClient.Send error"));
    EXPECT_EQ(server->ConnectLocalClient(), nullptr);
}

// A handler that tears down its own client, or throws, leaves the pump standing.
// A match nobody can join: the host serves its own client with no socket, and can listen once it
// has shut down.
TEST_F(LocalClientTest, ALocalOnlyServerServesItsClientWithoutASocket) {
    auto server = NetServer::Create();
    server->Configure(TestConfig(), 4);
    ASSERT_TRUE(server->OpenLocalOnly());
    EXPECT_TRUE(server->active());
    // Without a socket there is no ENet host and no port to report.
    EXPECT_EQ(server->enetHost(), nullptr);
    EXPECT_EQ(server->port(), 0);
    {
        test::LogCapture log;
        // The server is already open, so neither a second local opening nor listening is accepted
        // until it shuts down.
        EXPECT_FALSE(server->OpenLocalOnly());
        EXPECT_FALSE(server->Listen(47340));
        EXPECT_TRUE(log.Contains(LogType::Error, "already"));
    }
    Inbox atServer, atClient;
    atServer.Attach(*server);
    auto client = server->ConnectLocalClient();
    ASSERT_TRUE(client);
    atClient.Attach(*client);
    server->RegisterHandler(kChat, [&](NetMessage& m) {
        server->SendToAll(kChat, Chat(m.ReadMessage<MsgChat>().seq + 1, "reply"));
    });
    world.StepFrames(1);
    client->Send(kChat, Chat(1, "request"));
    world.StepFrames(1);
    // The request carried 1 and the handler answers with one more, hence the 2. SendToAll reaches
    // the local client although there are no remote connections.
    EXPECT_EQ(atClient.lines, (std::vector<std::string>{"connect@0", "chat@0:2:reply"}));

    server->Shutdown();
    EXPECT_FALSE(server->active());
    EXPECT_FALSE(client->isConnected());
    server->SetListenAddress(kLoopback);
    EXPECT_NE(ListenOnFreePort(*server, 47340), 0) << "a server without a socket listens after it shut down";
    EXPECT_NE(server->enetHost(), nullptr);
}

TEST_F(LocalClientTest, HandlersMayDropTheirClientOrThrow) {
    auto server = ListeningServer(47321);
    auto client = server->ConnectLocalClient();
    int delivered = 0;
    client->RegisterHandler(kChat, [&](NetMessage&) {
        ++delivered;
        client->Shutdown();
        // Clears the test's own pointer from inside the callback, so whatever runs the pump has to
        // keep the client alive until the handler has returned.
        client.reset();  // the last owner lets go while its pump runs
    });
    server->RegisterHandler(kChat, [](NetMessage&) { throw std::runtime_error("handler failed"); });
    // Both messages are waiting before the first is handled. The handler shuts its client down on
    // "one", so "two" must not be delivered and the count stays at 1.
    server->SendToAll(kChat, Chat(1, "one"));
    server->SendToAll(kChat, Chat(2, "two"));
    test::LogCapture log;
    world.StepFrames(2);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(client, nullptr);

    // Connecting again after a client has dropped itself in its handler must work.
    auto other = server->ConnectLocalClient();
    other->Send(kChat, Chat(3, "throws"));
    other->Send(kChat, Chat(4, "throws again"));
    world.StepFrames(1);
    // Each throw is logged and ends one message, not the pump, so the second message is handled in
    // the same frame and throws as well.
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
}

// Endpoints made under one engine are pumped by the next, even one that takes the same address.
TEST(NetTransportEngineTest, PumpMovesToANewEngine) {
    std::shared_ptr<NetServer> server;
    {
        test::TestWorld first;
        server = ListeningServer(47322);
        // A frame under the first engine gets the server pumped there before that engine is
        // destroyed at the end of the block; the server lives on outside it.
        first.StepFrames(1);
    }
    test::TestWorld second;
    auto client = server->ConnectLocalClient();
    Inbox inbox;
    inbox.Attach(*client);
    second.StepFrames(1);
    // The notice can arrive only if the second engine pumps a server that was made before it
    // existed.
    EXPECT_EQ(inbox.lines, std::vector<std::string>{"connect@0"});
}

// Between frames the engine waits on the sockets: a message sent after one frame's transport pump
// is handled, and the host's answer received, before the next frame begins.
TEST(NetTransportEngineTest, AMessageArrivingBetweenFramesIsHandledAtOnce) {
    Engine engine;  // the system clock: only a clock that runs by itself idles
    auto server = ListeningServer(47324);
    const int port = server->port();
    auto client = ConnectingClient(port);
    // The handshake is finished by hand before the run, so the run itself has a single message and
    // its answer to carry.
    ASSERT_TRUE(PumpUntil([&] { return client->isConnected(); }));
    bool betweenFrames = false;
    std::vector<std::string> handled;
    // Records who handled a message, in which frame, and whether that was between frames, meaning
    // after a Render hook and before the next Input hook.
    const auto note = [&](const std::string& who) {
        handled.push_back(who + "@" + std::to_string(Time::frameCount()) + (betweenFrames ? " between" : ""));
    };
    server->RegisterHandler(kChat, [&](NetMessage& m) {
        note("host");
        server->SendToAll(kChat, m.ReadMessage<MsgChat>());
    });
    client->RegisterHandler(kChat, [&](NetMessage&) {
        note("client");
        engine.Quit();
    });
    engine.AddFrameHook(FramePhase::Input, [&] { betweenFrames = false; });
    engine.AddFrameHook(FramePhase::Render, [&] {
        betweenFrames = true;
        // Sent in the Render phase, after the transport pump of frame 1. Without a wait on the
        // sockets it would lie there until the pump of frame 2 and be noted without " between".
        if (Time::frameCount() == 1) client->Send(kChat, Chat(1, "sent after the pump"));
    });
    engine.Run(2);
    // The client's handler quits the engine, so the frame count checked below shows that request
    // and answer both fitted in before another frame.
    EXPECT_EQ(handled, (std::vector<std::string>{"host@1 between", "client@1 between"}));
    EXPECT_EQ(Time::frameCount(), 1) << "the answer ended the run before a second frame";
}

// The limits on remote connections, counted by the seconds of the engine's clock, which the test
// steps: loopback traffic only ever waits for delivery, never for a second to pass.
class PeerLimitTest : public ::testing::Test {
protected:
    static constexpr uint32_t kMessages = 50;
    static constexpr uint32_t kBytes = 4096;

    void SetUp() override {
        // The limits are set on the server alone; the client keeps the plain test settings and can
        // send as much as it likes.
        ConnectionConfig config = TestConfig();
        config.peerMessagesPerSecond = kMessages;
        config.peerBytesPerSecond = kBytes;
        config.peerFloodSeconds = 3;
        server->SetListenAddress(kLoopback);
        server->Configure(config, 2);
        port = ListenOnFreePort(*server, 47323);
        ASSERT_NE(port, 0);
        atServer.Attach(*server);
        client->Configure(TestConfig(), 1);
        ASSERT_TRUE(client->Connect(kLoopback, port));
        atClient.Attach(*client);
        // Waits for both ends, so that the connect notices are in and the remote client is
        // connection 1 when a test begins.
        ASSERT_TRUE(PumpUntil([&] { return client->isConnected() && atServer.Count("connect@") == 1; }));
    }

    // Sends `count` chats of `size` bytes of text and waits until the server has handled or dropped
    // every one of them; returns how many it handled.
    size_t Flood(int count, size_t size = 4) {
        const size_t handledBefore = atServer.Count("chat@");
        // Each message sent ends up either handled or dropped, so the sum of both counts tells
        // when all have been seen. For a first burst of 120 it is 0 + 0 + 120, reached as 50
        // handled and 70 dropped.
        const uint64_t seen = handledBefore + server->droppedMessages() + static_cast<uint64_t>(count);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(client->Send(kChat, Chat(i, std::string(size, 'x'))));
        // A disconnect ends the wait too, because messages behind it are neither handled nor
        // counted and the sum would not be reached.
        EXPECT_TRUE(PumpUntil([&] {
            return atServer.Count("chat@") + server->droppedMessages() == seen ||
                   atServer.Count("disconnect@") > 0;
        }));
        return atServer.Count("chat@") - handledBefore;
    }
    // Moves the engine's clock alone and runs no frame; real time does not renew the limits.
    void NextSecond() { world.clock().Advance(1.0); }

    // Declared before the endpoints because members are built in this order and destroyed in
    // reverse: the engine is there before them and outlasts them.
    test::TestWorld world;
    int port = 0;
    std::shared_ptr<NetServer> server = NetServer::Create();
    std::shared_ptr<RemoteClient> client = RemoteClient::Create();
    Inbox atServer, atClient;
};

// The excess of a second is dropped; a flood that goes on for three seconds running ends the
// connection, one with a quiet second between its bursts does not.
TEST_F(PeerLimitTest, AFloodIsCutToTheLimitAndAPersistentOneDisconnected) {
    test::LogCapture log;
    // A message is 9 bytes here (type 2, seq 1, count 2, text 4), so 200 of them come to 1800
    // bytes, under the byte limit. The limit of 50 messages is what cuts these bursts.
    EXPECT_EQ(Flood(120), kMessages);
    EXPECT_TRUE(log.Contains(LogType::Warning, "connection 1 sent more than 50 messages"));
    NextSecond();
    // Exactly at the limit is still within it, so this second also breaks the run of flooded ones.
    EXPECT_EQ(Flood(kMessages), kMessages) << "a second within the limit loses nothing";
    NextSecond();
    EXPECT_EQ(Flood(200), kMessages);
    NextSecond();
    EXPECT_EQ(Flood(200), kMessages);
    // Three seconds have been flooded by now, but not three running: the quiet one came after the
    // first, so the run stands at two.
    EXPECT_EQ(atServer.Count("disconnect@"), 0u);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    NextSecond();
    // The third flooded second running. The 50 messages within the limit are still handled; the
    // next one ends the connection.
    EXPECT_EQ(Flood(200), kMessages);
    EXPECT_EQ(atServer.lines.back(), "disconnect@1");
    EXPECT_TRUE(log.Contains(LogType::Error, "connection 1 disconnected"));
    ASSERT_TRUE(PumpUntil([&] { return !client->isConnected(); }));
    // 70 from the burst of 120, 150 from each of two bursts of 200, and the one message over the
    // limit that brought the disconnection: 371.
    EXPECT_EQ(server->droppedMessages(), 70u + 150u * 2u + 1u)
        << "after the disconnection nothing more arrives";
}

TEST_F(PeerLimitTest, BytesBeyondTheLimitAreDroppedButOneLargeMessageASecondPasses) {
    // Each message is 1505 bytes with its type, seq and count. Two make 3010, within 4096; the
    // third would make 4515 and is dropped.
    EXPECT_EQ(Flood(3, 1500), 2u);
    NextSecond();
    // 6005 bytes exceed the limit on their own. The first message of a second passes all the same,
    // or it could never be sent; the second finds the allowance used up.
    EXPECT_EQ(Flood(2, 6000), 1u);
}

// A request that provokes several replies cannot make the server send more to its sender than the
// sender may send to it.
TEST_F(PeerLimitTest, RepliesToOneConnectionAreLimitedLikeItsRequests) {
    int refused = 0;
    // 30 requests stay under the limit for receiving, but three replies to each make 90. The first
    // 50 go out and SendToClient returns false for the other 40, which `refused` counts.
    server->RegisterHandler(kChat, [&](NetMessage& m) {
        for (int i = 0; i < 3; ++i)
            refused += !server->SendToClient(m.connectionId, kChat, Chat(i, "reply"));
    });
    test::LogCapture log;
    for (int i = 0; i < 30; ++i)
        client->Send(kChat, Chat(i, "request"));
    ASSERT_TRUE(PumpUntil([&] { return atClient.Count("chat@") == kMessages && refused == 40; }));
    EXPECT_TRUE(log.Contains(LogType::Warning, "more than 50 messages to connection 1"));
    NextSecond();
    client->Send(kChat, Chat(0, "request"));
    // A new second brings a new allowance, so all three replies to one more request pass.
    ASSERT_TRUE(PumpUntil([&] { return atClient.Count("chat@") == kMessages + 3; }));
    // droppedMessages() counts what arrives, not the replies the server refused to send.
    EXPECT_EQ(server->droppedMessages(), 0u);
}

TEST_F(PeerLimitTest, TheLocalClientIsNeverLimited) {
    auto local = server->ConnectLocalClient();
    // Twenty times the message limit and over 100000 bytes, all handled in a single frame.
    for (int i = 0; i < 1000; ++i)
        local->Send(kChat, Chat(i, std::string(100, 'x')));
    world.StepFrames(1);
    EXPECT_EQ(atServer.Count("chat@0:"), 1000u);
    // The other direction has no limit either: 1000 sends with no step of the clock between them.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(server->SendToClient(0, kChat, Chat(i, "reply")));
    EXPECT_EQ(server->droppedMessages(), 0u);
}

TEST(PacketLossTest, TheSettingReadsAFractionAndASeedOrIsRefused) {
    // `on` says whether a setting comes back and `refused` whether an error text does. The wanted
    // rate and seed count only where `on` is true.
    struct Case {
        const char* rate;
        const char* seed;
        bool on;
        double wantRate;
        uint64_t wantSeed;
        bool refused;
    };
    // A missing or empty rate means off and is no error, even with a seed given; a missing or
    // empty seed becomes 1. Rate 0 counts as on, and 0.5 is still accepted while 0.51 is not. C's
    // strtod takes "nan" and the start of "0.1x", and strtoull takes "-3" and wraps it, so these
    // rows ask for more than a plain conversion.
    const Case cases[] = {
        {nullptr, nullptr, false, 0, 0, false}, {"", "5", false, 0, 0, false},
        {"0.05", "7", true, 0.05, 7, false},    {"0.5", nullptr, true, 0.5, 1, false},
        {"0", "", true, 0, 1, false},           {"0.51", nullptr, false, 0, 0, true},
        {"-0.1", nullptr, false, 0, 0, true},   {"nan", nullptr, false, 0, 0, true},
        {"0.1x", nullptr, false, 0, 0, true},   {"0.1", "-3", false, 0, 0, true},
        {"0.1", "seven", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate ? c.rate : "(none)") + " / " + (c.seed ? c.seed : "(none)"));
        // Starts with text in it, so a parser that leaves the error untouched on success is caught
        // by the check below.
        std::string error = "stale";
        const auto loss = enet::ParsePacketLoss(c.rate, c.seed, error);
        EXPECT_EQ(loss.has_value(), c.on);
        EXPECT_EQ(!error.empty(), c.refused) << error;
        if (!loss) continue;
        EXPECT_DOUBLE_EQ(loss->rate, c.wantRate);
        EXPECT_EQ(loss->seed, c.wantSeed);
    }
}

// A fifth of the datagrams lost each way: the reliable channel still delivers every message, once
// and in order, and the loss is counted.
TEST(PacketLossTest, ReliableMessagesAllArriveInOrderThroughALossyTransport) {
#if !BLASTGRID_PACKET_LOSS
    // GTEST_SKIP returns from the test, so the rest is still compiled but does not run in such a
    // build.
    GTEST_SKIP() << "this build cannot drop packets";
#endif
    ::setenv("BLASTGRID_TEST_PACKET_LOSS", "0.2", 1);
    ::setenv("BLASTGRID_TEST_PACKET_LOSS_SEED", "3", 1);
    // Opened before the endpoints are made, so it catches both the line that announces the loss
    // and the summary at the end.
    test::LogCapture log;
    ConnectionConfig config = TestConfig();
    // Longer than in TestConfig, because several resends of the same datagram can be lost in a row
    // and must not pass for a dead peer.
    config.connectTimeoutMs = config.disconnectTimeoutMs = 5000;
    auto server = NetServer::Create();
    server->SetListenAddress(kLoopback);
    server->Configure(config, 1);
    const int port = ListenOnFreePort(*server, 47330);
    ASSERT_NE(port, 0);
    auto client = RemoteClient::Create();
    client->Configure(config, 1);
    ASSERT_TRUE(client->Connect(kLoopback, port));
    EXPECT_TRUE(log.Contains(LogType::Log, "test packet loss is on"));
    Inbox atServer, atClient;
    atServer.Attach(*server);
    atClient.Attach(*client);
    ASSERT_TRUE(PumpUntil([&] { return client->isConnected() && atServer.Count("connect@") == 1; }, 10s));
    constexpr int kMany = 300;
    for (int i = 0; i < kMany; ++i) {
        ASSERT_TRUE(client->Send(kChat, Chat(i, "up")));
        ASSERT_TRUE(server->SendToAll(kChat, Chat(i, "down")));
        // Handing messages over in small groups gives the loss many datagrams to hit, in both
        // directions.
        if (i % 10 == 0) NetTransport::Pump();  // spread over many datagrams
    }
    ASSERT_TRUE(
        PumpUntil([&] { return atServer.Count("chat@") == kMany && atClient.Count("chat@") == kMany; }, 20s));
    for (const auto* inbox : {&atServer, &atClient}) {
        int expected = 0;
        for (const auto& line : inbox->lines) {
            if (line.rfind("chat@", 0) != 0) continue;
            // The number stands between the first and the second colon: 12 in "chat@1:12:up".
            // Cutting it out lets one loop check both inboxes, whatever the connection number and
            // text.
            const size_t seq = line.find(':') + 1;
            ASSERT_EQ(line.substr(seq, line.find(':', seq) - seq), std::to_string(expected++)) << line;
        }
    }
    EXPECT_EQ(atServer.Count("disconnect@"), 0u);
    const enet::LossCount count = enet::PacketLossCount();
    EXPECT_GT(count.dropped, 0u);
    // At a rate of 0.2 about a fifth should be lost. Half is a wide bound that still notices far
    // too many drops without depending on the exact number.
    EXPECT_LT(count.dropped, count.received / 2);
    client->Shutdown();
    // The summary is expected once the client has shut down, hence the explicit Shutdown() before
    // this check.
    EXPECT_TRUE(log.Contains(LogType::Log, "test packet loss dropped"));
}

}  // namespace
}  // namespace bg
