/*
 * Holds the Vector2 operations that need checks, square roots or formatting. Directions and angles
 * guard against vectors too short to divide by, and SignedAngle builds on Angle.
 */
#include "engine/math/Vector2.h"

#include <ostream>
#include <stdexcept>

#include "engine/math/JsonArray.h"

namespace bg {

float& Vector2::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Vector2 index " + std::to_string(index));
    }
}

float Vector2::operator[](int index) const {
    // Shares the index check above; the result is returned by value, so nothing is written through
    // the cast.
    return const_cast<Vector2&>(*this)[index];
}

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag < 1e-5f ? zero : *this / mag;
}

std::string Vector2::ToString() const {
    return fmt::format("({:.2f}, {:.2f})", x, y);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 offset = target - current;
    const float dist = offset.magnitude();
    // The zero test matters for a negative step, which would otherwise divide by zero. From (0, 0)
    // to (3, 4) with step 2, the distance is 5 and the result (1.2, 1.6).
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + offset / dist * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign of the 2D cross product: right to up gives +90. Opposite vectors with a zero
    // product give +180, since Sign(0) is 1.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    // Comparing squares saves a square root for vectors already within the limit.
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << v.ToString();
}

void to_json(nlohmann::json& j, const Vector2& v) {
    j = nlohmann::json::array({v.x, v.y});
}

void from_json(const nlohmann::json& j, Vector2& v) {
    const auto a = detail::ReadFloatArray<2>(j, "Vector2");
    v = {a[0], a[1]};
}

}  // namespace bg
