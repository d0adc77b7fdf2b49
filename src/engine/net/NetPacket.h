#pragma once
// The framing of a message in one packet: its 16-bit type, little-endian, then the body.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/MessageBase.h"

namespace bg {

// Packets beyond this size are refused both ways, so a peer cannot make the transport buffer
// arbitrary amounts.
inline constexpr size_t kMaxPacketBytes = 256 * 1024;

// False when the body cannot be written or the packet would be too large; `error` then says why.
bool FramePacket(int16_t msgType, const MessageBase& msg, std::vector<uint8_t>& packet, std::string& error);

// Splits a packet that came from a peer. False for packets a peer may not send: shorter than the type,
// or of a transport identifier (below 100).
bool ParsePeerPacket(std::span<const uint8_t> packet, int16_t& msgType, std::span<const uint8_t>& body);

}  // namespace bg
