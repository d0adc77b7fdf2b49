/*
 * Puts a message's type and body into one packet, and takes packets from peers apart again.
 */
#include "engine/net/NetPacket.h"

#include <fmt/format.h>

#include "engine/net/NetMessage.h"

namespace bg {

bool FramePacket(int16_t msgType, const MessageBase& msg, std::vector<uint8_t>& packet, std::string& error) {
    MessageWriter writer;
    writer.WriteInt16(msgType);
    msg.Serialize(writer);
    // Tested before the size, since a failed writer's bytes lack the refused field. On either
    // failure packet stays unchanged.
    if (!writer.ok()) {
        error = writer.error();
        return false;
    }
    if (writer.bytes().size() > kMaxPacketBytes) {
        error = fmt::format("a message of {0} bytes is larger than the {1} a packet may hold",
                            writer.bytes().size(), kMaxPacketBytes);
        return false;
    }
    packet = writer.TakeBytes();
    return true;
}

bool ParsePeerPacket(std::span<const uint8_t> packet, int16_t& msgType, std::span<const uint8_t>& body) {
    if (packet.size() < 2 || packet.size() > kMaxPacketBytes) return false;
    MessageReader reader(packet);
    msgType = reader.ReadInt16();
    if (msgType < TransportMsg::kFirstUserMsg) return false;
    // A view into packet, not a copy: it is valid only while the packet's bytes live. A bare type
    // gives an empty body.
    body = packet.subspan(2);
    return true;
}

}  // namespace bg
