#pragma once
// Builds a message body field by field in the wire encoding: little-endian, packed unsigned integers,
// texts and arrays with 16-bit counts. A write that cannot be encoded marks the writer failed; a
// failed body is never sent.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

class MessageWriter {
public:
    // Texts and arrays carry a 16-bit count; texts are further limited to keep one message small.
    static constexpr size_t kMaxTextBytes = 32767;
    static constexpr size_t kMaxArrayCount = 65535;

    void WriteByte(uint8_t value) { m_bytes.push_back(value); }
    void WriteInt16(int16_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    // 1 to 5 bytes: small values stay small.
    void WritePacked(uint32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    // Fails for a text of more than kMaxTextBytes bytes.
    void WriteString(std::string_view text);
    void WriteVector2(const Vector2& v);
    void WriteVector3(const Vector3& v);
    // The element count of an array; fails above kMaxArrayCount.
    void WriteCount(size_t count);

    // Keeps the first reason; later writes still append but the body stays failed.
    void Fail(std::string reason);
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    std::span<const uint8_t> bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }
    void Clear() {
        m_bytes.clear();
        m_error.clear();
    }

private:
    std::vector<uint8_t> m_bytes;
    std::string m_error;
};

}  // namespace bg
