#pragma once
// Grid cells and world positions: cell (x, y) is centred at world (x + 0.5, 0, y + 0.5).
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

class MapUtility {
public:
    static Vector3 Grid2World(const Vector2& posGrid);
    // World y is ignored. A map size of (0, 0) switches clamping off, so the cell may lie outside.
    static Vector2 World2Grid(const Vector3& posWorld, const Vector2& mapSize);
    // The centre of the cell that holds the position.
    static Vector3 GetRightWorldPos(const Vector3& posWorld, const Vector2& mapSize);
};

}  // namespace bg
