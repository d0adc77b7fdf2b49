/*
 * Decodes the values of a message body in wire order, each read moving the position on for the
 * next. Multi-byte integers are little-endian, and floats are the bit pattern of such an integer.
 */
#include "engine/net/MessageReader.h"

#include <algorithm>
#include <bit>

namespace bg {

uint16_t MessageReader::ReadUInt16() {
    // Separate statements fix the order of the two reads, which operands of one expression would
    // not.
    const uint16_t lo = ReadByte();
    const uint16_t hi = ReadByte();
    return static_cast<uint16_t>(lo | hi << 8);
}

uint32_t MessageReader::ReadUInt32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(ReadByte()) << shift;
    return value;
}

uint32_t MessageReader::ReadPacked() {
    const uint32_t a0 = ReadByte();
    if (a0 < 241) return a0;
    // The first byte selects the length: 241, 10 gives 240 + 0 + 10 = 250, and 249, 1, 2 gives
    // 2288 + 256 + 2 = 2546.
    if (a0 < 249) return 240 + 256 * (a0 - 241) + ReadByte();
    if (a0 == 249) {
        const uint32_t a1 = ReadByte();
        return 2288 + 256 * a1 + ReadByte();
    }
    if (a0 == 250) {
        uint32_t value = 0;
        for (int shift = 0; shift < 24; shift += 8)
            value |= static_cast<uint32_t>(ReadByte()) << shift;
        return value;
    }
    return ReadUInt32();
}

float MessageReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

std::string MessageReader::ReadString() {
    const size_t claimed = ReadUInt16();
    // A claimed length of 500 with 20 bytes left yields 20 characters.
    const size_t count = std::min(claimed, remaining());
    if (count == 0) return {};
    std::string text(reinterpret_cast<const char*>(m_body.data() + m_pos), count);
    m_pos += count;
    return text;
}

Vector2 MessageReader::ReadVector2() {
    const float x = ReadFloat();
    const float y = ReadFloat();
    return {x, y};
}

Vector3 MessageReader::ReadVector3() {
    const float x = ReadFloat();
    const float y = ReadFloat();
    const float z = ReadFloat();
    return {x, y, z};
}

}  // namespace bg
