// The game's LAN discovery: the announcement text both ways, the list of rooms heard with its
// silence time-out and its cap, and the port a room announces after the host had to move port.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "TestWorld.h"
#include "engine/net/NetDiscovery.h"
#include "net/ConnectMgr.h"
#include "net/LanDiscovery.h"
#include "net/LanServerList.h"
#include "net/NetworkMgr.h"

namespace bg {
namespace {

using test::FreePorts;
using test::PumpUntil;

// Building is checked against exact text, parsing against a table in which each broken field falls
// back on its own to port 7777 or the name "Local Server".
TEST(LanDiscoveryPayload, BuildsAndParsesTheAnnouncementText) {
    EXPECT_EQ(LanDiscovery::BuildPayload(7778, "Room"), "ServerPort:7778#ENDServerName:Room#END");
    EXPECT_EQ(LanDiscovery::BuildPayload(7777, "Local Server"),
              "ServerPort:7777#ENDServerName:Local Server#END");
    // The expected port and name of a payload; the address is left out because it is the same for
    // all rows.
    struct Case {
        const char* payload;
        int port;
        const char* name;
    };
    // A port must be a number as a whole: "12x" gives 7777, not 12. A value runs up to the first
    // #END, so a single # stays in the name, as in "A#B", and a second ServerName is ignored.
    const std::vector<Case> cases = {
        {"ServerPort:7778#ENDServerName:Room#END", 7778, "Room"},
        {"ServerPort:abc#ENDServerName:#END", 7777, "Local Server"},
        {"ServerPort:", 7777, "Local Server"},
        {"ServerName:Only a name#END", 7777, "Only a name"},
        {"ServerPort:7790", 7777, "Local Server"},  // no end mark: no port
        {"ServerPort:12x#ENDServerName:A#B#END", 7777, "A#B"},
        {"ServerName:First#ENDServerName:Second#END", 7777, "First"},
        {"", 7777, "Local Server"},
    };
    for (const Case& c : cases) {
        const LanServerInfo info = LanDiscovery::ParsePayload("127.0.0.5", c.payload);
        // The address comes from the sender and not from the text, so it must survive even an
        // empty payload.
        EXPECT_EQ(info.serverIP, "127.0.0.5");
        EXPECT_EQ(info.serverPort, c.port) << c.payload;
        EXPECT_EQ(info.serverName, c.name) << c.payload;
    }
}

// The world supplies the clock that the list measures silence with; stepping it makes seconds pass
// without waiting.
class LanServerListTest : public ::testing::Test {
protected:
    test::TestWorld world;
    LanServerList list;
};

TEST_F(LanServerListTest, KeepsTheFirstHeardNameUntilTheHostFallsSilentForMoreThanTheTimeOut) {
    // Heard returns true when it adds a room. An empty address is refused, and an address already
    // listed gives false, with its first port and name kept.
    EXPECT_TRUE(list.Heard({"127.0.0.2", 7777, "Room"}));
    EXPECT_FALSE(list.Heard({"", 7777, "No address"}));
    EXPECT_FALSE(list.Heard({"127.0.0.2", 7790, "Renamed"}));
    EXPECT_EQ(list.servers().at("127.0.0.2"), (LanServerInfo{"127.0.0.2", 7777, "Room"}));

    // Five intervals of 1000 ms: heard again at 4 s, so still there at 8.9 s, gone just after 9 s.
    world.Step(4.0);
    // The name is again ignored, but the time of last hearing moves to 4 s, and the silence is
    // counted from there.
    list.Heard({"127.0.0.2", 7777, "Renamed"});
    world.Step(4.9);
    // RemoveSilent returns whether it removed a room. The silence is 4.9 s here, below the limit
    // of 5; the next step of 0.2 s brings it to 5.1 s.
    EXPECT_FALSE(list.RemoveSilent(5.0f));
    world.Step(0.2);
    EXPECT_TRUE(list.RemoveSilent(5.0f));
    EXPECT_TRUE(list.servers().empty());
    // Once removed, the address counts as new, so this time the new name is taken.
    EXPECT_TRUE(list.Heard({"127.0.0.2", 7777, "Renamed"}));
    EXPECT_EQ(list.servers().at("127.0.0.2").serverName, "Renamed");
}

TEST_F(LanServerListTest, AFloodOfSendersFillsItToTheCapOnly) {
    for (int i = 0; i < 300; ++i)
        list.Heard({"10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), 7777, "Flood"});
    EXPECT_EQ(list.servers().size(), LanServerList::kMaxServers);
    // 5.1 s is just over the time-out of 5 s, so all the flooding senders are dropped together and
    // the list has space again.
    world.Step(5.1);
    list.RemoveSilent(5.0f);
    EXPECT_TRUE(list.Heard({"127.0.0.2", 7777, "Room"})) << "room again once the flood fell silent";
}

TEST(LanDiscoveryHost, AnnouncesThePortTheHostReallyListensOn) {
    test::TestWorld world;
    // Two neighbouring free ports are needed: the first is taken by another server, the second is
    // where the host must end up.
    const int port = FreePorts(44000, 2);
    auto busy = NetServer::Create();
    busy->SetListenAddress("127.0.0.1");
    ASSERT_TRUE(busy->Listen(port));
    NetworkMgr& network = NetworkMgr::Instance();
    // The host listens on the same address as the busy server; on a different one the two might
    // not collide and the port would not move.
    network.server().SetListenAddress("127.0.0.1");
    network.setServerPort(port);
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    ASSERT_EQ(network.serverPort(), port + 1);

    LanDiscovery* discovery = LanDiscovery::active();
    // The broadcast port is changed before the settings are copied to the listener, so both sides
    // use the same one.
    discovery->settings().broadcastPort = FreePorts(45000);
    discovery->setServerPort(port);  // the configured port, as the LAN dialog keeps it
    discovery->setServerName("Room");

    NetDiscovery listener;
    listener.settings = discovery->settings();
    std::vector<std::string> heard;
    listener.onReceived = [&](const std::string&, const std::string& text) { heard.push_back(text); };
    ASSERT_TRUE(listener.StartAsClient());
    ASSERT_TRUE(discovery->StartAsServer());
    EXPECT_TRUE(discovery->isServer());
    // The listener does not belong to the world, so the condition has to update it by hand each
    // time it is asked.
    ASSERT_TRUE(PumpUntil([&] {
        listener.Update(0);
        return !heard.empty();
    }));
    // The text carries port + 1 although setServerPort was given port, so the port of the running
    // server wins over the configured one.
    EXPECT_EQ(heard[0], LanDiscovery::BuildPayload(port + 1, "Room"));

    // Listening replaces announcing; a subscriber is told of each room heard.
    std::vector<LanServerInfo> rooms;
    discovery->receivedBroadcast += Delegate<void(const LanServerInfo&)>::Lambda(
        [&](const LanServerInfo& info) { rooms.push_back(info); });
    ASSERT_TRUE(discovery->StartAsClient());
    EXPECT_FALSE(discovery->isServer());
    NetDiscovery other;
    other.settings = discovery->settings();
    // The other announcer uses the same settings but a port and name of its own, so the room heard
    // cannot be confused with this device's host.
    ASSERT_TRUE(other.StartAsServer(LanDiscovery::BuildPayload(7790, "Other")));
    ASSERT_TRUE(PumpUntil([&] {
        world.StepFrames(1);
        return !rooms.empty();
    }));
    EXPECT_EQ(rooms[0].serverPort, 7790);
    EXPECT_EQ(rooms[0].serverName, "Other");
    // Stopping ends listening as well, so afterwards the discovery is neither client nor server.
    // The host is shut down after that.
    discovery->StopBroadcast();
    EXPECT_FALSE(discovery->isClient());
    ConnectMgr::Instance().StopConnect();
}

}  // namespace
}  // namespace bg
