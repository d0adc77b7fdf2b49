#pragma once
// What the ENet server and the remote client share: one-time set-up, host limits and peer time-outs.
// Internal to the transport.
#include <enet/enet.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/ConnectionConfig.h"

namespace bg::enet {

// Events taken per pump at most, so that a flooding peer cannot hold up the frame.
inline constexpr int kMaxEventsPerPump = 4096;
// The data of a client's own disconnect, telling the server that the peer leaves on purpose.
inline constexpr uint32_t kPeerLeaves = 1;

// ENet's process-wide set-up, once; false (logged) when it fails.
bool Initialize();

// The host limits of a configuration plus the packet bounds of the transport.
void ConfigureHost(ENetHost* host, const ConnectionConfig& config);

// Test builds only (BLASTGRID_PACKET_LOSS): a share of the datagrams every ENet host of the process
// receives is dropped before ENet reads it, as a lossy network would, from the environment:
// BLASTGRID_TEST_PACKET_LOSS=P (a fraction, 0 to 0.5) and BLASTGRID_TEST_PACKET_LOSS_SEED=N.
// A player's build has none of this.
struct PacketLoss {
    double rate = 0;
    uint64_t seed = 1;
};
// The setting those two texts give (either may be null); none when there is no rate, and none with
// `error` set when one does not read.
std::optional<PacketLoss> ParsePacketLoss(const char* rate, const char* seed, std::string& error);
struct LossCount {
    uint64_t received = 0;
    uint64_t dropped = 0;
};
// Datagrams this process's hosts received while the loss was on, and those dropped of them.
LossCount PacketLossCount();
// Destroys a host made by this transport; the loss, when on, reports its count.
void DestroyHost(ENetHost* host);

// The peer drops the connection after `timeoutMs` without answer and pings at the configured interval.
void ApplyTimeouts(ENetPeer* peer, uint32_t timeoutMs, const ConnectionConfig& config);

// A numeric IPv4 address ("127.0.0.1", "0.0.0.0") and a port 1..65535.
bool MakeAddress(const std::string& ip, int port, ENetAddress& out);

// A packet for a channel of the configuration; none when the configuration has no such channel.
ENetPacket* MakePacket(const std::vector<uint8_t>& packet, uint8_t channel, const ConnectionConfig& config);
// Sends a framed packet to one peer; ENet keeps it until sent.
bool SendPacket(ENetPeer* peer, const std::vector<uint8_t>& packet, uint8_t channel,
                const ConnectionConfig& config);

}  // namespace bg::enet
