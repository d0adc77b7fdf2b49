#pragma once
#include "engine/math/Vector2.h"

namespace bg {

class MathFunc {
public:
    // The nearest multiple of interval for non-negative values, halves upwards; value itself for
    // an interval of 0.
    static int GetDiscreteApproximation(int value, int interval);
    // The largest size with the item's aspect ratio that fits in the rectangle.
    static Vector2 CalcScaleSize(const Vector2& sizeRect, const Vector2& sizeItem);
};

}  // namespace bg
