/*
 * Draws 128 random bits and spells them as hyphenated lowercase hexadecimal, and checks other text
 * for that same layout.
 */
#include "engine/Guid.h"

#include <array>
#include <cstdint>

#include "engine/Random.h"

namespace bg {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

constexpr bool IsHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

std::string NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    // Two statements fix the order of the draws; within one expression the compiler could swap
    // them, and a seeded run could give other identifiers.
    const std::uint64_t high = Random::Bits64();
    const std::uint64_t low = Random::Bits64();
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // variant 10xx: RFC 4122

    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 land at characters 8, 13, 18 and 23, the places
        // IsHyphenPosition tests.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHexDigits[bytes[i] >> 4]);
        text.push_back(kHexDigits[bytes[i] & 0x0f]);
    }
    return text;
}

bool IsGuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsHyphenPosition(i)) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace bg
