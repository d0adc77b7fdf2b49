/*
 * Turns an anchor into a fraction of its box and reads padding from a JSON array.
 */
#include "engine/ui/UiTypes.h"

#include "engine/math/JsonArray.h"

namespace bg {

Vector2 AnchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    // MiddleRight is 5: column 2, row 1, giving (1, 0.5).
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

void from_json(const nlohmann::json& j, Padding& p) {
    const auto v = detail::ReadFloatArray<4>(j, "Padding");
    p = {v[0], v[1], v[2], v[3]};
}

}  // namespace bg
