// Broadcast discovery: the datagram format both ways, hostile datagrams, and announcing and listening
// over real sockets on the loopback network (each test on a discovery port of its own).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "NetTestSupport.h"
#include "engine/net/NetDiscovery.h"

namespace bg {
namespace {

using test::FreePorts;
using test::PumpUntil;

// Each int is cut to its low 8 bits, so characters and numbers can share one list.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

TEST(NetDiscoveryFormat, TextsSurviveTheRoundTripAsUtf16LittleEndian) {
    const DiscoverySettings s;
    // The list holds C strings, so each is converted to a std::string of its own here; that is why
    // the loop variable is a value.
    for (const std::string text :
         {"", "ServerPort:7778#ENDServerName:Room#END", "房间 1", "bomb \xF0\x9F\x92\xA3"}) {
        const auto datagram = NetDiscovery::Encode(s, text);
        ASSERT_TRUE(datagram) << text;
        const auto back = NetDiscovery::Decode(s, *datagram);
        // This tests whether decoding succeeded, not whether there is text: the empty string must
        // come back as a present, empty result.
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, text);
    }
    // The header as the README writes it, then "A" as one UTF-16LE unit.
    const auto a = NetDiscovery::Encode(s, "A");
    // The layout that the refusal cases below rely on: magic at 0, key at 4, version at 8,
    // sub-version at 10, payload length in bytes at 12, payload from 14. Numbers have their low
    // byte first, so one UTF-16 unit gives the length 2, 0.
    EXPECT_EQ(*a, Bytes({'B', 'G', 'L', 'D', 0x44, 0x52, 0x47, 0x42, 1, 0, 0, 0, 2, 0, 'A', 0}));
    // A character beyond the basic plane is a surrogate pair.
    EXPECT_EQ(NetDiscovery::Encode(s, "\xF0\x9F\x92\xA3")->size(), NetDiscovery::kHeaderBytes + 4);
}

TEST(NetDiscoveryFormat, RefusesTextsThatAreNotUtf8OrTooLong) {
    const DiscoverySettings s;
    // In turn: a byte that cannot occur in UTF-8, an overlong form of '/', an encoded surrogate
    // (U+D800), a three-byte character cut after two bytes, and one character over the limit that
    // the last line of this test just meets.
    for (const std::string& text : {std::string("\xFF"), std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
                                    std::string("abc\xE6\x88"), std::string(513, 'x')})
        EXPECT_FALSE(NetDiscovery::Encode(s, text)) << text.size();
    EXPECT_TRUE(NetDiscovery::Encode(s, std::string(512, 'x')));
}

TEST(NetDiscoveryFormat, HostileDatagramsAreDropped) {
    const DiscoverySettings s;
    const std::vector<uint8_t> good = *NetDiscovery::Encode(s, "AB");
    // Returns a copy of the good datagram with one byte replaced, so that a case differs from
    // valid input in that byte alone.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> d = good;
        d[at] = value;
        return d;
    };
    // 512 characters make 1024 payload bytes, the most allowed. One more unit makes 1026, or
    // 0x0402, and the length field is raised to match, so that only the limit can be the reason
    // for refusal.
    std::vector<uint8_t> huge = *NetDiscovery::Encode(s, std::string(512, 'x'));
    huge.push_back(0);
    huge.push_back(0);
    huge[12] = 0x02, huge[13] = 0x04;  // claims 1026 bytes, and has them
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 13)},
        {"wrong magic", with(0, 'X')},
        {"wrong key", with(4, 0x45)},
        {"wrong version", with(8, 2)},
        {"wrong sub-version", with(10, 1)},
        {"length beyond the datagram", with(12, 6)},
        {"length short of the datagram", with(12, 2)},
        {"odd length",
         [&] {
             // Dropping the last byte leaves 14 + 3 bytes, which agrees with the claimed length;
             // what remains wrong is that 3 is odd.
             auto d = with(12, 3);
             d.pop_back();
             return d;
         }()},
        {"lone low surrogate", with(15, 0xDC)},
        {"high surrogate without its pair", with(15, 0xD8)},
        {"high surrogate at the end",
         [&] {
             // Bytes 16 and 17 are the second and last unit. Set to 00 D8 they form 0xD800, which
             // needs a low surrogate after it.
             auto d = with(16, 0x00);
             d[17] = 0xD8;
             return d;
         }()},
        {"payload over the limit", huge},
    };
    // If the unaltered datagram did not decode, the refusals below would prove nothing.
    ASSERT_TRUE(NetDiscovery::Decode(s, good));
    for (const auto& [name, datagram] : cases)
        EXPECT_FALSE(NetDiscovery::Decode(s, datagram)) << name;
}

TEST(NetDiscoveryFormat, TheTestHarnessBroadcastsOnTheLoopbackNetworkOnly) {
    // Must be checked before the call below, which replaces the list and does not add to it.
    EXPECT_EQ(NetDiscovery::BroadcastAddresses(), std::vector<std::string>{"127.255.255.255"});
    NetDiscovery::SetBroadcastAddress("127.0.0.255");
    EXPECT_EQ(NetDiscovery::BroadcastAddresses(), std::vector<std::string>{"127.0.0.255"});
}

struct Heard {
    std::string from;
    std::string text;
};

// An announcer and a listener on a free discovery port.
struct NetDiscoveryPair : ::testing::Test {
    // The listener starts here and the server in each test, because UDP keeps nothing for a socket
    // that is not open yet: the announcement sent at the start would be lost.
    void SetUp() override {
        const int port = FreePorts(41000);
        server.settings.broadcastPort = port;
        client.settings.broadcastPort = port;
        client.onReceived = [this](const std::string& from, const std::string& text) {
            heard.push_back({from, text});
        };
        ASSERT_TRUE(client.StartAsClient());
    }
    // Updates the client alone, so the tests decide when the server's time moves. It is satisfied
    // by more than `count` texts; a test that needs an exact number checks heard.size() as well.
    bool Hear(size_t count) {
        return PumpUntil([&] {
            client.Update(0);
            return heard.size() >= count;
        });
    }
    // Sends raw bytes to the listener from `fromAddress` (any address of 127.0.0.0/8).
    void SendRaw(const std::vector<uint8_t>& datagram, const char* fromAddress = "127.0.0.1") {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // Binding to this address makes it the sender the listener reports. The port stays 0, so
        // the system picks a free one.
        inet_pton(AF_INET, fromAddress, &local.sin_addr);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(client.settings.broadcastPort));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        close(fd);
    }

    NetDiscovery server, client;
    std::vector<Heard> heard;
};

TEST_F(NetDiscoveryPair, AnnouncesAtOnceThenEveryIntervalAndStops) {
    ASSERT_TRUE(server.StartAsServer("ServerPort:7777#ENDServerName:Room#END"));
    EXPECT_TRUE(server.isServer());
    EXPECT_FALSE(server.isClient());
    ASSERT_TRUE(Hear(1));
    EXPECT_EQ(heard[0].from, "127.0.0.1");
    EXPECT_EQ(heard[0].text, "ServerPort:7777#ENDServerName:Room#END");

    // The interval is stepped, not waited for.
    server.Update(10.0);
    server.Update(10.999);
    server.Update(11.0);
    ASSERT_TRUE(Hear(2));
    server.Update(11.5);
    server.Stop();
    EXPECT_FALSE(server.isServer());
    server.Update(20.0);
    // A marker datagram after the stop arrives behind anything the stopped announcer might have sent.
    SendRaw(*NetDiscovery::Encode(client.settings, "marker"));
    ASSERT_TRUE(Hear(3));
    // Hear(3) would also accept a fourth text, so the exact count is what shows that the update at
    // 20.0 sent nothing.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].text, "marker");
}

TEST_F(NetDiscoveryPair, TwoListenersOnOneMachineBothHear) {
    NetDiscovery second;
    // Copying the settings gives both listeners the same port, which they have to share.
    second.settings = client.settings;
    int secondHeard = 0;
    second.onReceived = [&](const std::string&, const std::string&) { ++secondHeard; };
    ASSERT_TRUE(second.StartAsClient());
    ASSERT_TRUE(server.StartAsServer("x"));
    ASSERT_TRUE(Hear(1));
    // Hear() does not update the second listener, so it needs a wait of its own.
    EXPECT_TRUE(PumpUntil([&] {
        second.Update(0);
        return secondHeard == 1;
    }));
}

TEST_F(NetDiscoveryPair, HostileDatagramsFromManyAddressesAreIgnored) {
    const std::vector<uint8_t> good = *NetDiscovery::Encode(client.settings, "ok");
    std::vector<uint8_t> wrongKey = good;
    wrongKey[4] ^= 1;
    // 200 senders, one datagram each: odd numbers send the datagram with one key bit flipped, even
    // ones two bytes of a header.
    for (int i = 2; i < 202; ++i) {
        const std::string from = "127.0.0." + std::to_string(i);
        SendRaw(i % 2 ? wrongKey : std::vector<uint8_t>{'B', 'G'}, from.c_str());
    }
    SendRaw(std::vector<uint8_t>(4000, 0xAB), "127.0.0.250");
    SendRaw(good, "127.0.0.9");
    ASSERT_TRUE(Hear(1));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].from, "127.0.0.9");
    EXPECT_EQ(heard[0].text, "ok");
}

TEST(NetDiscoverySettings, RefusesAPortOrIntervalThatCannotWork) {
    NetDiscovery d;
    d.settings.broadcastPort = 0;
    EXPECT_FALSE(d.StartAsClient());
    // The port is made valid again so that the interval is the one thing left to refuse.
    d.settings.broadcastPort = 40000;
    d.settings.intervalMs = 0;
    EXPECT_FALSE(d.StartAsServer("x"));
    EXPECT_FALSE(d.isServer());
}

}  // namespace
}  // namespace bg
