#pragma once
// The four main and four diagonal directions on the grid, and turning displacements into them.
// UP is grid +y (world +z), RIGHT grid +x.
#include <cstdint>

#include "engine/Enum.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

// clang-format off
#define BG_DIR(X)                                                                                 \
    X(NONE, 0) X(UP, 1) X(RIGHT, 2) X(DOWN, 3) X(LEFT, 4) X(END4, 5)                              \
    X(LEFT_UP, 6) X(RIGHT_UP, 7) X(RIGHT_DOWN, 8) X(LEFT_DOWN, 9) X(END8, 10)
BG_DEFINE_ENUM(DIR, BG_DIR)
// clang-format on

class Direction {
public:
    // Exact diagonals settle as: up-right and down-right RIGHT, up-left UP, down-left LEFT.
    static DIR GetDir4(const Vector2& org, const Vector2& pos);
    // Sectors of 45 degrees around the eight directions, bounded at whole degrees.
    static DIR GetDir8(const Vector2& org, const Vector2& pos);
    static DIR GetOppositeDirection(DIR dir);
    static bool IsOppositeDirection(DIR dir, DIR dirOther);
    static bool IsOppositeDirection(const Vector3& dir, const Vector3& dirOther);
    // "Vertical" as in at right angles.
    static bool IsVerticalDirection(DIR dir, DIR dirOther);
    static bool IsVerticalDirection(const Vector3& dir, const Vector3& dirOther);
    // The grid offset; diagonals are (±1, ±1), not normalised. Zero for NONE, END4, END8.
    static Vector2 GetDIRVector(DIR dir);
    // No bounds check: the result may lie outside the map.
    static Vector2 GetNearbyPos(const Vector2& posGrid, DIR direction, int nStep);
    // Only for the four main directions; NONE and END4 give NONE.
    static DIR GetClockwiseDIR4(DIR dir, bool bClockwise);
};

}  // namespace bg
