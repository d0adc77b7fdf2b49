#pragma once
// Grid positions (a cell as two floats holding whole numbers) as dictionary keys. Vector2's own ==
// is approximate, which a hash cannot honour; cells compare exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <tsl/ordered_map.h>

#include "engine/math/Vector2.h"

namespace bg {

// Mixes the bit patterns of both coordinates: cheap, since the blocked-cell queries of movement
// and path finding hash a cell many times a frame.
struct GridPosHash {
    size_t operator()(const Vector2& p) const noexcept {
        uint64_t key = (uint64_t{Bits(p.x)} << 32) | Bits(p.y);
        key *= 0x9E3779B97F4A7C15ULL;
        return static_cast<size_t>(key ^ (key >> 29));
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
