#pragma once
// What the ENet server and the remote client share: one-time set-up, host limits and peer time-outs.
// Internal to the transport.
#include <enet/enet.h>

#include <cstdint>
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
