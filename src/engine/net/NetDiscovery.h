#pragma once
// Broadcast discovery on the local network: a server announces a text by UDP broadcast at a fixed
// interval, a client listens and reports every announcement with its sender's address. Both work
// from Update, called once per frame; nothing runs on another thread.
//
// A datagram is a 14-byte header followed by the text as UTF-16LE code units (the README gives the
// format): "BGLD", the identification key (uint32 LE), the version (uint16 LE), the sub-version
// (uint16 LE), the payload's byte count (uint16 LE). A datagram with another magic, key or version,
// a length that does not match, an odd or oversized payload or invalid UTF-16 is dropped.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

struct DiscoverySettings {
    int broadcastPort = 47777;
    uint32_t key = 0x42475244;
    uint16_t version = 1;
    uint16_t subVersion = 0;
    int intervalMs = 1000;
};

class NetDiscovery {
public:
    static constexpr size_t kHeaderBytes = 14;
    static constexpr size_t kMaxPayloadBytes = 1024;
    // Datagrams read per Update at most; the rest wait (or overflow the socket's buffer), so that a
    // flood cannot hold up a frame.
    static constexpr int kMaxDatagramsPerUpdate = 256;

    using Received = std::function<void(const std::string& fromAddress, const std::string& text)>;

    NetDiscovery() = default;
    ~NetDiscovery() { Stop(); }
    NetDiscovery(const NetDiscovery&) = delete;
    NetDiscovery& operator=(const NetDiscovery&) = delete;

    DiscoverySettings settings;
    Received onReceived;

    // Checks the settings; false (logged) when they cannot work.
    bool Initialize();
    // Announces `text` (UTF-8) now and then every interval, to every broadcast address. False (logged)
    // when no socket can be had or the text is too long.
    bool StartAsServer(const std::string& text);
    // Listens on the broadcast port of every interface, beside other listeners on this machine.
    bool StartAsClient();
    void Stop();
    bool isServer() const { return m_fd >= 0 && m_server; }
    bool isClient() const { return m_fd >= 0 && !m_server; }
    int broadcastInterval() const { return settings.intervalMs; }

    // `now` in seconds on any steady clock: sends when the interval has passed, reports what arrived.
    void Update(double now);

    // Where announcements go: the address set by SetBroadcastAddress, else $BLASTGRID_LAN_BROADCAST,
    // else every interface's broadcast address and the loopback network's 127.255.255.255 (so that
    // two games on one machine find each other).
    static void SetBroadcastAddress(std::string address);
    static std::vector<std::string> BroadcastAddresses();
    // The broadcast port given by $BLASTGRID_LAN_PORT, if any: games and tools that share it meet.
    static std::optional<int> PortFromEnvironment();

    // The datagram of a text; none when the text does not fit or is not UTF-8.
    static std::optional<std::vector<uint8_t>> Encode(const DiscoverySettings& s, std::string_view text);
    // The text of a datagram (UTF-8); none when the datagram is not one of these settings'.
    static std::optional<std::string> Decode(const DiscoverySettings& s, std::span<const uint8_t> datagram);

private:
    bool Open(bool server);
    void Announce();

    int m_fd = -1;
    bool m_server = false;
    std::vector<uint8_t> m_datagram;
    std::vector<std::string> m_targets;
    double m_nextSend = 0;
    bool m_sentOnce = false;
};

}  // namespace bg
