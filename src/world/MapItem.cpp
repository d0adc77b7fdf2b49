/*
 * Places an item on its cell and works the cell out again from the transform; the cell itself is
 * not stored, so moving the object changes the answer.
 */
#include "world/MapItem.h"

#include "engine/SceneObject.h"
#include "move/MapUtility.h"

namespace bg {

Vector2 MapItem::posGrid() const {
    return MapUtility::World2Grid(transform().position(), Vector2::zero);
}

void MapItem::SetGridPos(const Vector2& posGrid) {
    Vector3 world = MapUtility::Grid2World(posGrid);
    world.y = IsBoostItem() ? 0.0f : 0.5f;
    transform().setPosition(world);
}

BG_REGISTER_COMPONENT(MapItem, Component, BG_FIELD(m_itemType))

}  // namespace bg
