#pragma once
// Grid positions (a cell as two floats holding whole numbers) as dictionary keys. Vector2's own ==
// is approximate, which a hash cannot honour; cells compare exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <tsl/ordered_map.h>

#include "engine/math/Vector2.h"

namespace bg {

// Mixes the bit patterns of both coordinates so that every bit of the hash depends on both: the
// tables index by the low bits, and a whole number's low mantissa bits are all zero, so a weaker mix
// files a row's cells together and the probes grow with the map.
struct GridPosHash {
    size_t operator()(const Vector2& p) const noexcept {
        uint64_t key = (uint64_t{Bits(p.x)} << 32) | Bits(p.y);
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDULL;
        key ^= key >> 33;
        key *= 0xC4CEB9FE1A85EC53ULL;
        return static_cast<size_t>(key ^ (key >> 33));
    }

private:
    static uint32_t Bits(float f) {
        if (f == 0.0f) f = 0.0f;  // -0 and +0 are one cell
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
};

struct GridPosEqual {
    bool operator()(const Vector2& a, const Vector2& b) const noexcept { return a.x == b.x && a.y == b.y; }
};

// Cell → value in insertion order.
template <typename V>
using GridDict = tsl::ordered_map<Vector2, V, GridPosHash, GridPosEqual>;

}  // namespace bg
