#include "move/MapUtility.h"

#include <cmath>

#include "core/AppConst.h"

namespace bg {

namespace {
// Whole cells towards minus infinity, except that a whole negative coordinate still steps one
// further down (-1.0 lies in cell -2): the rule every device must share.
float CellOf(float coordinate) {
    const float whole = std::trunc(coordinate / AppConst::GRID_SIZE);
    return coordinate < 0 ? whole - 1.0f : whole;
}

float ClampCell(float cell, float size) {
    if (cell < 0) return 0;
    if (cell >= size) return size - 1;
    return cell;
}
}  // namespace

Vector3 MapUtility::Grid2World(const Vector2& posGrid) {
    return {(posGrid.x + 0.5f) * AppConst::GRID_SIZE, 0, (posGrid.y + 0.5f) * AppConst::GRID_SIZE};
}

Vector2 MapUtility::World2Grid(const Vector3& posWorld, const Vector2& mapSize) {
    const Vector2 cell{CellOf(posWorld.x), CellOf(posWorld.z)};
    if (mapSize.x == 0 && mapSize.y == 0) return cell;
    return {ClampCell(cell.x, mapSize.x), ClampCell(cell.y, mapSize.y)};
}

Vector3 MapUtility::GetRightWorldPos(const Vector3& posWorld, const Vector2& mapSize) {
    return Grid2World(World2Grid(posWorld, mapSize));
}

}  // namespace bg
