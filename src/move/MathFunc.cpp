/*
 * Rounds whole numbers to steps and fits an item's shape into a rectangle, with no state kept
 * between calls.
 */
#include "move/MathFunc.h"

#include <cstdint>
#include <limits>

#include "engine/math/Mathf.h"

namespace bg {

int MathFunc::GetDiscreteApproximation(int value, int interval) {
    if (interval == 0) return value;
    // In 64 bits: INT_MIN / -1 and a rounded-up result near INT_MAX would overflow an int.
    const int64_t v = value;
    const int64_t step = interval;
    const int64_t q = v / step;
    const int64_t r = v % step;
    // With interval 5, 7 leaves 2 (0.4) and gives 5, while 8 leaves 3 (0.6) and gives 10.
    const int64_t result =
        static_cast<double>(r) / static_cast<double>(step) >= 0.5 ? step * (q + 1) : step * q;
    return static_cast<int>(
        Mathf::Clamp<int64_t>(result, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Vector2 MathFunc::CalcScaleSize(const Vector2& sizeRect, const Vector2& sizeItem) {
    const float aspect = sizeItem.x / sizeItem.y;
    // The wider shape is bound by the width: a 2 by 1 item in a 4 by 4 rectangle becomes 4 by 2.
    if (aspect >= sizeRect.x / sizeRect.y) return {sizeRect.x, sizeRect.x / aspect};
    return {aspect * sizeRect.y, sizeRect.y};
}

}  // namespace bg
