#pragma once
// Reads one received body in the wire encoding. Bytes past the end read as zero, so a short body
// still yields a record: the missing numbers are 0, the missing texts and arrays empty. A text keeps
// only the bytes the body really holds.
#include <cstdint>
#include <span>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

class MessageReader {
public:
    MessageReader() = default;
    explicit MessageReader(std::span<const uint8_t> body) : m_body(body) {}

    uint8_t ReadByte() { return m_pos < m_body.size() ? m_body[m_pos++] : 0; }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
    uint16_t ReadUInt16();
    int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
    uint32_t ReadUInt32();
    uint32_t ReadPacked();
    float ReadFloat();
    // Only 1 is true.
    bool ReadBool() { return ReadByte() == 1; }
    std::string ReadString();
    Vector2 ReadVector2();
    Vector3 ReadVector3();
    // The element count of an array.
    uint16_t ReadCount() { return ReadUInt16(); }

    size_t remaining() const { return m_body.size() - m_pos; }

private:
    std::span<const uint8_t> m_body;
    size_t m_pos = 0;
};

}  // namespace bg
