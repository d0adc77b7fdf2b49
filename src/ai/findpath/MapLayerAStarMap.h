#pragma once
// The map view as the path search sees it: everything blocks, whatever the searching role may pass.
#include "ai/findpath/IAStarMap.h"
#include "engine/Object.h"
#include "world/MapLayer.h"

namespace bg {

class MapLayerAStarMap : public GridAStarMap {
public:
    explicit MapLayerAStarMap(MapLayer* map) : m_map(map) {}
    // Without a map view every cell blocks.
    bool IsGridBlocked(int32_t posX, int32_t posY) const override {
        const MapLayer* map = m_map.get();
        return !map || map->IsGridBlocked(posX, posY);
    }

private:
    Ref<MapLayer> m_map;
};

}  // namespace bg
