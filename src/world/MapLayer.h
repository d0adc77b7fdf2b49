#pragma once
// The client's picture and occupancy model of the current map: the ground with its borders, one
// object per stone or wall (block layer) and per hidden item (hidden-item layer), and the roles that
// stand on a cell as obstacles. It answers every "is this cell blocked" question; the host reads the
// same object, since it always runs beside a local client.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "map/GridPos.h"
#include "map/MapData.h"
#include "map/MapEnums.h"
#include "move/IBlockMap.h"

namespace bg {

class MapItem;

class MapLayer : public Component, public IBlockMap {
    BG_COMPONENT(MapLayer)
public:
    MapLayer();

    // The map view of the scene: the one created last.
    static MapLayer* Instance();

    // Shows a map record; none clears the cells and keeps the old ground.
    void LoadMap(std::shared_ptr<MapData> mapData);
    // An empty map whose contents arrive cell by cell.
    void OnInitCustomMap(const Vector2& mapSize, GROUND_TYPE groundType);
    // Removes every placed object and registration; registered roles themselves stay.
    void ClearAllMapItem();
    // Rebuilds the ground "Terrain" and its four borders, all on the layer "Terrain".
    void InitGround(const Vector2& mapSize, GROUND_TYPE groundType);
    GROUND_TYPE groundType() const { return m_groundType; }

    // Blocks (below 20) go to the block layer, items to the hidden-item layer. None when the layer
    // already holds something there (with an error line), or when the kind has no template.
    MapItem* CreateMapItem(const Vector2& posGrid, MAP_ITEM mapItem);
    // mapItem only selects the layer.
    void DelMapItem(const Vector2& posGrid, MAP_ITEM mapItem);
    MapItem* GetBlockItem(const Vector2& posGrid) const;
    MapItem* GetHideItem(const Vector2& posGrid) const;
    std::vector<MapItem*> AllBlockItem() const;
    std::vector<MapItem*> AllHideItem() const;
    // The cells whose hidden item (or obstacle role) is alive, each as GetHideItem (HasBlockObject)
    // finds it: for a reader of the whole map, instead of a look-up per cell.
    template <typename OnCell>
    void ForEachHideItemCell(OnCell&& onCell) const {
        for (const auto& [posGrid, item] : m_dictHideItem)
            if (item) onCell(posGrid);
    }
    template <typename OnCell>
    void ForEachBlockObjectCell(OnCell&& onCell) const {
        for (const auto& [posGrid, blockObject] : m_dictBlockObject)
            if (blockObject) onCell(posGrid);
    }
    // Each living stone or wall with its cell, as GetBlockItem finds it.
    template <typename OnItem>
    void ForEachBlockItem(OnItem&& onItem) const {
        for (const auto& [posGrid, item] : m_dictBlock)
            if (const MapItem* live = item.get()) onItem(posGrid, *live);
    }
    // The cells HasBomb answers yes for: the role registry's bombs, or, under a query of one's own,
    // each cell of the map asked in turn.
    void ForEachBombCell(const std::function<void(const Vector2&)>& onCell) const;
    void ShowWallItem(bool bShow);

    // Registers a living role that reports itself as an obstacle (isBlockObject()); a second one on
    // the same cell is refused with an error line naming its guid(). Any component type with those
    // two members will do, so the role classes need no common base with the map view.
    template <typename Role>
    void AddBlockObject(const Vector2& posGrid, Role* blockObject) {
        if (!blockObject || !blockObject->IsAlive() || !blockObject->isBlockObject()) return;
        RegisterBlockObject(posGrid, blockObject, blockObject->guid());
    }
    // Whether a bomb lies on a cell: the role registry's answer unless replaced.
    void SetBombQuery(std::function<bool(const Vector2&)> hasBomb) {
        m_hasBomb = std::move(hasBomb);
        m_ownBombQuery = true;
    }

    bool IsOutsideMap(const Vector2& posGrid) const;
    // A stone or wall on the cell, or the cell is outside the map.
    bool HasBlockItem(const Vector2& posGrid) const;
    bool HasBlockObject(const Vector2& posGrid) const;
    bool HasBomb(const Vector2& posGrid) const;
    bool HasWall(const Vector2& posGrid) const;
    // Outside the map and obstacle roles always block; bombs, walls and stones unless `ignore`
    // holds IGNORE_BOMB, IGNORE_WALL or IGNORE_STONE. Hidden items never block.
    bool IsGridBlocked(const Vector2& posGrid) const override { return IsGridBlocked(posGrid, 0); }
    bool IsGridBlocked(const Vector2& posGrid, int32_t ignore) const;
    bool IsGridBlocked(int posX, int posY) const;
    bool IsPosBlocked(const Vector3& posWorld) const override { return IsPosBlocked(posWorld, 0); }
    bool IsPosBlocked(const Vector3& posWorld, int32_t ignore) const;

    // The shown record's size, else the size of the custom map being received.
    Vector2 GetMapSize() const;
    Vector3 GetMapCenterPos() const;
    SceneObject* GetTerrain() const { return m_terrain.get(); }
    // The record last given to LoadMap; none after OnInitCustomMap.
    const std::shared_ptr<MapData>& mapData() const { return m_mapData; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using ItemLayer = GridDict<Ref<MapItem>>;

    GROUND_TYPE m_groundType = GROUND_TYPE::TYPE1;

    // The block layer once more as an array over the map's cells, for the blocked-cell queries that
    // movement and path finding ask many times a frame. The dictionary stays the record, and alone
    // holds cells outside the array.
    struct BlockGrid {
        int width = 0;
        int height = 0;
        std::vector<Ref<MapItem>> cells;
        // None outside the array and for positions between cells.
        Ref<MapItem>* At(const Vector2& posGrid);
        const Ref<MapItem>* At(const Vector2& posGrid) const;
    };

    MapItem* CreateMapItemInternal(const Vector2& posGrid, MAP_ITEM itemType);
    void RebuildBlockGrid(int width, int height);
    void RegisterBlockObject(const Vector2& posGrid, Component* blockObject, const std::string& guid);
    void CreateBorders(int width, int height);
    static std::vector<MapItem*> Alive(const ItemLayer& layer);
    static void DestroyAll(ItemLayer& layer);

    Ref<SceneObject> m_terrain;
    Ref<SceneObject> m_borderLeft, m_borderRight, m_borderUp, m_borderDown;
    std::shared_ptr<MapData> m_mapData;
    Vector2 m_customMapSize{0, 0};
    ItemLayer m_dictBlock;
    BlockGrid m_blockGrid;
    ItemLayer m_dictHideItem;
    GridDict<Ref<Component>> m_dictBlockObject;
    tsl::ordered_map<MAP_ITEM, std::string> m_dictTemplatePath;  // ITEM_ADD_TIME has none
    std::function<bool(const Vector2&)> m_hasBomb;
    bool m_ownBombQuery = false;  // m_hasBomb is not the role registry's
};

}  // namespace bg
