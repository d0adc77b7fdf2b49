#pragma once
// The settings of a transport connection. ENet applies those it has a setting for (the time-outs,
// the ping interval, the packet size, the channels; the peer count comes with Configure); it has no
// counterpart for the others, which are kept as documented values. 0 leaves a setting at ENet's own
// default.
#include <cstdint>
#include <vector>

namespace bg {

enum class ChannelKind : int32_t { ReliableOrdered = 0, Unreliable = 1 };

struct ConnectionConfig {
    // Applied to every ENet peer.
    uint32_t connectTimeoutMs = 0;     // a connection attempt gives up after this long
    uint32_t disconnectTimeoutMs = 0;  // a peer that stops answering is dropped after this long
    uint32_t pingTimeoutMs = 0;        // interval of keep-alive pings
    uint32_t packetSize = 0;           // largest datagram (ENet's MTU)
    // Messages are sent on a channel by its index here.
    std::vector<ChannelKind> channels{ChannelKind::ReliableOrdered, ChannelKind::Unreliable};

    // A server's limits on each remote connection (0: none), by the seconds of the engine's clock. A
    // message beyond the count or the bytes of its second is dropped, and so is a message sent to
    // that one connection beyond the count, so that requests cannot make the server an amplifier. A
    // connection with messages dropped in peerFloodSeconds seconds running is disconnected. The local
    // client is never limited.
    uint32_t peerMessagesPerSecond = 0;
    uint32_t peerBytesPerSecond = 0;
    uint32_t peerFloodSeconds = 0;

    // Documented values: ENet derives its own from round-trip times and its window.
    uint32_t ackDelayMs = 0;
    uint32_t ackWindow = 0;
    uint32_t allCostTimeoutMs = 0;
    float bandwidthPeakFactor = 0;
    uint32_t fragmentSize = 0;
    uint32_t initialBandwidth = 0;  // bytes per second
    uint32_t maxCombinedReliableMessages = 0;
    uint32_t maxCombinedReliableMessageSize = 0;
    uint32_t maxConnectionAttempts = 0;
    uint32_t maxSentMessageQueue = 0;
    uint32_t minUpdateTimeoutMs = 0;
    uint32_t networkDropThresholdPercent = 0;
    uint32_t overflowDropThresholdPercent = 0;
    uint32_t reducedPingTimeoutMs = 0;
    uint32_t resendTimeoutMs = 0;
    uint32_t sendDelayMs = 0;
    uint32_t datagramReceiveBufferLimit = 0;
    uint32_t webSocketReceiveBufferLimit = 0;
    bool usePlatformSpecificProtocols = false;
};

}  // namespace bg
