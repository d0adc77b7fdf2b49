#include "engine/net/EnetSupport.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/net/NetPacket.h"

namespace bg::enet {

bool Initialize() {
    // ENet's set-up holds no resources on this platform, so it is never undone.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (!ok) Log::Error("NetTransport error: ENet could not be initialised.");
    });
    return ok;
}

void ConfigureHost(ENetHost* host, const ConnectionConfig& config) {
    if (config.packetSize > 0) host->mtu = config.packetSize;
    host->maximumPacketSize = kMaxPacketBytes;
    host->maximumWaitingData = 4 * kMaxPacketBytes;
}

void ApplyTimeouts(ENetPeer* peer, uint32_t timeoutMs, const ConnectionConfig& config) {
    enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
    enet_peer_ping_interval(peer, config.pingTimeoutMs);
}

bool MakeAddress(const std::string& ip, int port, ENetAddress& out) {
    if (port < 1 || port > 65535) return false;
    if (enet_address_set_host_ip(&out, ip.c_str()) != 0) return false;
    out.port = static_cast<enet_uint16>(port);
    return true;
}

ENetPacket* MakePacket(const std::vector<uint8_t>& packet, uint8_t channel, const ConnectionConfig& config) {
    if (channel >= config.channels.size()) return nullptr;
    const enet_uint32 flags =
        config.channels[channel] == ChannelKind::ReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
    return enet_packet_create(packet.data(), packet.size(), flags);
}

bool SendPacket(ENetPeer* peer, const std::vector<uint8_t>& packet, uint8_t channel,
                const ConnectionConfig& config) {
    ENetPacket* p = MakePacket(packet, channel, config);
    if (!p) return false;
    if (enet_peer_send(peer, channel, p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    return true;
}

}  // namespace bg::enet
