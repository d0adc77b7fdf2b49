#pragma once
// Grid positions (a cell as two floats holding whole numbers) as dictionary keys. Vector2's own ==
// is approximate, which a hash cannot honour; cells compare exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Beside a GridDict: the whole cells that may have an entry, a byte each, so that the usual question
// about a cell without one is answered from a small array instead of the dictionary's table, which
// grows with the map. Cells off the covered square (negative, too far or between cells) always may.
class CellMarks {
public:
    void Set(const Vector2& cell, bool marked) {
        int x = 0, y = 0;
        if (!Covered(cell, x, y)) return;
        if (x >= m_width || y >= m_height) {
            if (!marked) return;  // never marked, so unmarked already
            Grow(x, y);
        }
        m_marks[static_cast<size_t>(y) * m_width + x] = marked;
    }
    bool MayHold(const Vector2& cell) const {
        int x = 0, y = 0;
        if (!Covered(cell, x, y)) return true;
        return x < m_width && y < m_height && m_marks[static_cast<size_t>(y) * m_width + x];
    }
    void Clear() {
        m_marks.clear();
        m_width = m_height = 0;
    }

private:
    static constexpr int kSide = 1024;
    static constexpr int kMargin = 16;  // room to grow, so that growing is rare

    static bool Covered(const Vector2& cell, int& x, int& y) {
        if (!(cell.x >= 0 && cell.y >= 0 && cell.x < kSide && cell.y < kSide)) return false;
        x = static_cast<int>(cell.x);
        y = static_cast<int>(cell.y);
        return static_cast<float>(x) == cell.x && static_cast<float>(y) == cell.y;
    }
    void Grow(int x, int y) {
        const int width = std::max(m_width, std::min(x + 1 + kMargin, kSide));
        const int height = std::max(m_height, std::min(y + 1 + kMargin, kSide));
        std::vector<uint8_t> marks(static_cast<size_t>(width) * height);
        for (int row = 0; row < m_height; ++row)
            std::copy_n(m_marks.begin() + static_cast<ptrdiff_t>(row) * m_width, m_width,
                        marks.begin() + static_cast<ptrdiff_t>(row) * width);
        m_marks = std::move(marks);
        m_width = width;
        m_height = height;
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_marks;
};

}  // namespace bg
