/*
 * Implements the vector operations that go beyond inline arithmetic: checked indexing, lengths,
 * angles, stepping, projection, text and JSON. Divisions by a length come after a test, so zero
 * vectors give a defined result.
 */
#include "engine/math/Vector3.h"

#include <ostream>
#include <stdexcept>

#include "engine/math/JsonArray.h"

namespace bg {

float& Vector3::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index " + std::to_string(index));
    }
}

float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag < 1e-5f ? zero : *this / mag;
}

std::string Vector3::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 offset = target - current;
    const float dist = offset.magnitude();
    // Steps of 4 from 0 to 10 give 4, 8, then exactly 10. The zero test matters for a negative
    // step, which fails the first test at distance 0 and would divide by zero.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + offset / dist * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrMag = planeNormal.sqrMagnitude();
    if (sqrMag < Mathf::Epsilon) return v;
    // Dividing by the squared length spares the normal from being unit length: (1, 2, 3) with
    // normal (0, 2, 0) gives (1, 0, 3).
    return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << v.ToString();
}

void to_json(nlohmann::json& j, const Vector3& v) {
    j = nlohmann::json::array({v.x, v.y, v.z});
}

void from_json(const nlohmann::json& j, Vector3& v) {
    // A throw here leaves v unchanged.
    const auto a = detail::ReadFloatArray<3>(j, "Vector3");
    v = {a[0], a[1], a[2]};
}

}  // namespace bg
