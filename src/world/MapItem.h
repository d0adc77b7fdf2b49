#pragma once
// The component on every visible stone, wall and item of the map view. Each object template sets
// m_itemType to the kind it shows.
#include "engine/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "map/MapEnums.h"

namespace bg {

class MapItem : public Component {
    BG_COMPONENT(MapItem)
public:
    MAP_ITEM ItemType() const { return m_itemType; }
    // Items (20..29), as opposed to stones and walls.
    bool IsBoostItem() const { return IsItemKind(m_itemType); }
    // The cell of the object's world position, without clamping to a map.
    Vector2 posGrid() const;
    // Stands on the cell's centre: blocks at height 0.5, items on the ground.
    void SetGridPos(const Vector2& posGrid);

    static bool IsStone(MAP_ITEM mapItem) { return IsStoneKind(mapItem); }
    static bool IsWall(MAP_ITEM mapItem) { return IsWallKind(mapItem); }
    static bool IsOwnOneItem(MAP_ITEM mapItem) { return IsOwnOneItemKind(mapItem); }

private:
    MAP_ITEM m_itemType = MAP_ITEM::STONE;
};

}  // namespace bg
