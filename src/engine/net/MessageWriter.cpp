/*
 * Appends the fields of a message to one growing byte vector. Multi-byte numbers are split into
 * WriteByte calls, lowest byte first, except in the shorter packed forms. A text or count beyond
 * its limit goes to Fail, which stores a reason and leaves the bytes as they were, so the caller
 * has to test ok() before using the body.
 */
#include "engine/net/MessageWriter.h"

#include <bit>

#include <fmt/format.h>

namespace bg {

void MessageWriter::WriteInt16(int16_t value) {
    WriteUInt16(static_cast<uint16_t>(value));
}

void MessageWriter::WriteUInt16(uint16_t value) {
    WriteByte(static_cast<uint8_t>(value));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void MessageWriter::WriteInt32(int32_t value) {
    WriteUInt32(static_cast<uint32_t>(value));
}

void MessageWriter::WriteUInt32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(value >> shift));
}

// The first byte tells how many follow: 0 to 240 is the value itself, 241 to 248 means one more
// byte, 249 two, 250 three and 251 four. The offsets 240 and 2288 let each form go on where the
// shorter one ends. For 1000, 760 remains above 240, so the bytes are 241 + 760 / 256 = 243 and
// 760 % 256 = 248.
void MessageWriter::WritePacked(uint32_t value) {
    if (value <= 240) {
        WriteByte(static_cast<uint8_t>(value));
    } else if (value <= 2287) {
        WriteByte(static_cast<uint8_t>(241 + (value - 240) / 256));
        WriteByte(static_cast<uint8_t>((value - 240) % 256));
    } else if (value <= 67823) {
        WriteByte(249);
        WriteByte(static_cast<uint8_t>((value - 2288) / 256));
        WriteByte(static_cast<uint8_t>((value - 2288) % 256));
    } else if (value <= 16777215) {
        WriteByte(250);
        WriteByte(static_cast<uint8_t>(value));
        WriteByte(static_cast<uint8_t>(value >> 8));
        WriteByte(static_cast<uint8_t>(value >> 16));
    } else {
        WriteByte(251);
        WriteUInt32(value);
    }
}

void MessageWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<uint32_t>(value));
}

void MessageWriter::WriteString(std::string_view text) {
    if (text.size() > kMaxTextBytes) {
        Fail(fmt::format("a text of {0} bytes is longer than the {1} a message can carry", text.size(),
                         kMaxTextBytes));
        return;
    }
    WriteUInt16(static_cast<uint16_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void MessageWriter::WriteVector2(const Vector2& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
}

void MessageWriter::WriteVector3(const Vector3& v) {
    WriteFloat(v.x);
    WriteFloat(v.y);
    WriteFloat(v.z);
}

void MessageWriter::WriteCount(size_t count) {
    if (count > kMaxArrayCount) {
        Fail(fmt::format("an array of {0} elements is longer than the {1} a message can carry", count,
                         kMaxArrayCount));
        return;
    }
    WriteUInt16(static_cast<uint16_t>(count));
}

void MessageWriter::Fail(std::string reason) {
    // ok() takes an empty m_error as success, so an empty reason is replaced by some words.
    if (m_error.empty()) m_error = reason.empty() ? "unknown failure" : std::move(reason);
}

}  // namespace bg
