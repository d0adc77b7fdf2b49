/*
 * Turns displacements into directions, and directions into offsets, opposites and quarter turns.
 * Nothing is kept between calls. GetNearbyPos builds on GetDIRVector, and the DIR form of
 * IsOppositeDirection on GetOppositeDirection, so a change to either switch reaches both.
 */
#include "move/Direction.h"

#include <cmath>

#include "engine/Log.h"
#include "move/MathFunc.h"

namespace bg {

DIR Direction::GetDir4(const Vector2& org, const Vector2& pos) {
    // Without this test a zero displacement would pass the first comparison below and come out as
    // RIGHT.
    if (org.x == pos.x && org.y == pos.y) return DIR::NONE;
    const float dx = pos.x - org.x;
    const float dy = pos.y - org.y;
    // The order of the four tests settles the ties: (1, 1) passes both this test and the next, and
    // RIGHT wins because it is asked first.
    if (dx >= 0 && dx >= std::fabs(dy)) return DIR::RIGHT;
    if (dy >= 0 && dy >= std::fabs(dx)) return DIR::UP;
    if (dx <= 0 && -dx >= std::fabs(dy)) return DIR::LEFT;
    if (dy <= 0 && -dy >= std::fabs(dx)) return DIR::DOWN;
    // Reached only when a difference is NaN, since every comparison above is then false.
    return DIR::NONE;
}

DIR Direction::GetDir8(const Vector2& org, const Vector2& pos) {
    // Equal points would give 0 / 0 below and end in the error branch.
    if (org.x == pos.x && org.y == pos.y) return DIR::NONE;
    const float dx = pos.x - org.x;
    const float dy = pos.y - org.y;
    const float s = dy / std::sqrt(dx * dx + dy * dy);
    // Also catches NaN, from an infinite coordinate.
    if (!(s >= -1.0f && s <= 1.0f)) {
        Log::Error("GetDir8 error: aSin = {0}", s);
        return DIR::NONE;
    }
    // asin covers only -90 to 90 degrees, so the left half is mirrored and negative angles are
    // wrapped. For (-1, -1) it gives -45, mirrored to 225, LEFT_DOWN; for (1, -1) it gives -45,
    // wrapped to 315, RIGHT_DOWN.
    float angle = std::asin(s) * 57.29578f;
    if (dx < 0) angle = 180.0f - angle;
    if (angle < 0) angle += 360.0f;
    const int nAngle = MathFunc::GetDiscreteApproximation(static_cast<int>(angle), 45);
    switch (nAngle) {
        // RIGHT lies at both ends of the circle, so 0 and 360 both stand for it.
        case 0:
        case 360:
            return DIR::RIGHT;
        case 45:
            return DIR::RIGHT_UP;
        case 90:
            return DIR::UP;
        case 135:
            return DIR::LEFT_UP;
        case 180:
            return DIR::LEFT;
        case 225:
            return DIR::LEFT_DOWN;
        case 270:
            return DIR::DOWN;
        case 315:
            return DIR::RIGHT_DOWN;
        default:
            Log::Error("Direction.GetDir8 error: nAngle={0}", nAngle);
            return DIR::NONE;
    }
}

DIR Direction::GetOppositeDirection(DIR dir) {
    switch (dir) {
        case DIR::UP:
            return DIR::DOWN;
        case DIR::DOWN:
            return DIR::UP;
        case DIR::RIGHT:
            return DIR::LEFT;
        case DIR::LEFT:
            return DIR::RIGHT;
        case DIR::LEFT_UP:
            return DIR::RIGHT_DOWN;
        case DIR::RIGHT_DOWN:
            return DIR::LEFT_UP;
        case DIR::RIGHT_UP:
            return DIR::LEFT_DOWN;
        case DIR::LEFT_DOWN:
            return DIR::RIGHT_UP;
        default:
            return DIR::NONE;
    }
}

bool Direction::IsOppositeDirection(DIR dir, DIR dirOther) {
    const DIR opposite = GetOppositeDirection(dir);
    // Without the NONE test, two NONE values would count as opposite.
    return opposite != DIR::NONE && opposite == dirOther;
}

// The lengths must match too: (1, 0, 0) is opposite to (-1, 0, 0) but not to (-2, 0, 0).
bool Direction::IsOppositeDirection(const Vector3& dir, const Vector3& dirOther) {
    return dir + dirOther == Vector3::zero;
}

namespace {
bool IsAlongY(DIR d) {
    return d == DIR::UP || d == DIR::DOWN;
}
bool IsAlongX(DIR d) {
    return d == DIR::RIGHT || d == DIR::LEFT;
}
bool IsRisingDiagonal(DIR d) {  // the line through left-down and right-up
    return d == DIR::RIGHT_UP || d == DIR::LEFT_DOWN;
}
bool IsFallingDiagonal(DIR d) {
    return d == DIR::LEFT_UP || d == DIR::RIGHT_DOWN;
}
}  // namespace

// Pairs a main axis with the other axis, or one diagonal with the other. A main direction and a
// diagonal are never at right angles, and NONE belongs to no group, so it gives false.
bool Direction::IsVerticalDirection(DIR dir, DIR dirOther) {
    return (IsAlongY(dir) && IsAlongX(dirOther)) || (IsAlongX(dir) && IsAlongY(dirOther)) ||
           (IsFallingDiagonal(dir) && IsRisingDiagonal(dirOther)) ||
           (IsRisingDiagonal(dir) && IsFallingDiagonal(dirOther));
}

// The dot product is compared with exactly zero, and a zero vector counts as perpendicular to any
// finite one.
bool Direction::IsVerticalDirection(const Vector3& dir, const Vector3& dirOther) {
    return Vector3::Dot(dir, dirOther) == 0.0f;
}

Vector2 Direction::GetDIRVector(DIR dir) {
    switch (dir) {
        case DIR::UP:
            return {0, 1};
        case DIR::RIGHT:
            return {1, 0};
        case DIR::DOWN:
            return {0, -1};
        case DIR::LEFT:
            return {-1, 0};
        case DIR::LEFT_UP:
            return {-1, 1};
        case DIR::RIGHT_UP:
            return {1, 1};
        case DIR::RIGHT_DOWN:
            return {1, -1};
        case DIR::LEFT_DOWN:
            return {-1, -1};
        default:
            return {0, 0};
    }
}

// A diagonal step moves on both axes: two steps LEFT_UP from (3, 4) give (1, 6). A negative nStep
// goes backwards.
Vector2 Direction::GetNearbyPos(const Vector2& posGrid, DIR direction, int nStep) {
    return posGrid + GetDIRVector(direction) * static_cast<float>(nStep);
}

DIR Direction::GetClockwiseDIR4(DIR dir, bool bClockwise) {
    switch (dir) {
        case DIR::UP:
            return bClockwise ? DIR::RIGHT : DIR::LEFT;
        case DIR::RIGHT:
            return bClockwise ? DIR::DOWN : DIR::UP;
        case DIR::DOWN:
            return bClockwise ? DIR::LEFT : DIR::RIGHT;
        case DIR::LEFT:
            return bClockwise ? DIR::UP : DIR::DOWN;
        default:
            return DIR::NONE;
    }
}

}  // namespace bg
