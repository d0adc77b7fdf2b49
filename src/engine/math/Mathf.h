#pragma once
// Scalar helpers with the usual game-engine semantics: angles in degrees, clamped interpolation,
// and integer rounding that never overflows.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace bg::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float: "is this exactly nonzero" tests, and the floor of Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The bounds take the value's type, so Clamp(speed, 0, 10) compiles for a float speed.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float Abs(float f) {
    return f < 0.0f ? -f : f;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}

// 1 for zero, so a direction taken from a zero offset is still a direction.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where value lies between a and b, clamped to 0..1; 0 when the range is empty.
constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Equal within a relative tolerance of 1e-6 (floored for values near zero).
constexpr bool Approximately(float a, float b) {
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// t wrapped into [0, length].
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bouncing between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

// The shortest signed difference from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Like MoveTowards, but turns the short way round and lands exactly on target.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Hermite interpolation between from and to, with zero slope at both ends.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

namespace detail {
// float -> int saturates (NaN gives 0): a stray huge value must not become undefined behaviour.
inline int SaturateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}
}  // namespace detail

// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), independent of the FPU rounding mode.
inline float Round(float f) {
    const double d = f;
    const double below = std::floor(d);
    const double frac = d - below;
    if (frac < 0.5) return static_cast<float>(below);
    if (frac > 0.5) return static_cast<float>(below + 1.0);
    return static_cast<float>(std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
}

inline int RoundToInt(float f) {
    return detail::SaturateToInt(Round(f));
}
inline int FloorToInt(float f) {
    return detail::SaturateToInt(std::floor(static_cast<double>(f)));
}
inline int CeilToInt(float f) {
    return detail::SaturateToInt(std::ceil(static_cast<double>(f)));
}
// Towards zero, as a cast would, but defined for every float.
inline int TruncToInt(float f) {
    return detail::SaturateToInt(std::trunc(static_cast<double>(f)));
}

}  // namespace bg::Mathf
