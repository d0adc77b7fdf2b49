/*
 * Builds the visible map and answers which of its cells are blocked. A map record, or an empty
 * custom map, first clears the old contents, then rebuilds the ground and the cell array, and
 * after that items are added cell by cell. Blocks are held twice, in a dictionary and in an array
 * that look-ups ask first, so each change to one must reach the other. Hidden items and obstacle
 * roles have dictionaries of their own. Entries refer to objects that can be destroyed elsewhere,
 * so readers test that an entry is still alive.
 */
#include "world/MapLayer.h"

#include <algorithm>
#include <cmath>

#include "core/AppConst.h"
#include "core/BaseCode.h"
#include "core/GoFunc.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "move/MapUtility.h"
#include "world/Ground.h"
#include "world/MapItem.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

Ref<MapLayer> s_instance;

// The ground object is lowered by this much, which puts its upper face at height 0.
constexpr float kGroundThickness = 0.01f;
constexpr float kBorderHeight = 0.7f;  // as low as the blocks, so that it hides no bomb in the first row
constexpr float kBorderTopThickness = 0.04f;
// Sizes arrive from files and the network; a bound keeps the cast defined and the ground finite.
constexpr float kMaxCells = 4096;
// Larger maps are served by the block dictionary alone, so a hostile size costs no memory.
constexpr size_t kMaxIndexedCells = 256 * 256;

// Drops fractions and bounds the result: 12.9 gives 12, -3 gives 0 and 5000 gives 4096.
int WholeCells(float size) {
    return static_cast<int>(std::clamp(std::trunc(size), 0.0f, kMaxCells));
}

// A ground type without a case gives null, and AddCornerBox then sets no material path.
const char* GroundMaterialOf(GROUND_TYPE groundType) {
    switch (groundType) {
        case GROUND_TYPE::TYPE1:
            return "Material/Ground/Ground1";
        case GROUND_TYPE::TYPE2:
            return "Material/Ground/Ground2";
        case GROUND_TYPE::TYPE3:
            return "Material/Ground/Ground3";
        case GROUND_TYPE::TYPE4:
            return "Material/Ground/Ground4";
        case GROUND_TYPE::TYPE5:
            return "Material/Ground/Ground5";
    }
    return nullptr;
}

// A box of `size` whose corner sits at its object's origin, drawn and hit alike.
MeshRenderer* AddCornerBox(SceneObject& go, const Vector3& size, const char* material, bool collider) {
    auto* renderer = go.AddComponent<MeshRenderer>();
    renderer->setMesh("Box");
    // Half the size moves the box from its centre to its corner; the collider below needs the same
    // shift to match the picture.
    renderer->setOffset(size * 0.5f);
    renderer->setSize(size);
    if (material) renderer->setMaterialPath(material);
    if (collider) {
        auto* box = go.AddComponent<BoxCollider>();
        box->setCenter(size * 0.5f);
        box->setSize(size);
    }
    return renderer;
}

int TerrainLayer() {
    return Layers::NameToLayer(AppConst::Layer_Terrain);
}

}  // namespace

MapLayer::MapLayer() {
    m_dictTemplatePath = {
        {MAP_ITEM::STONE, "Prefab/Stone"},
        {MAP_ITEM::STONE2, "Prefab/Stone2"},
        {MAP_ITEM::STONE3, "Prefab/Stone3"},
        {MAP_ITEM::STONE4, "Prefab/Stone4"},
        {MAP_ITEM::STONE5, "Prefab/Stone5"},
        {MAP_ITEM::WALL, "Prefab/Wall"},
        {MAP_ITEM::WALL2, "Prefab/Wall2"},
        {MAP_ITEM::WALL3, "Prefab/Wall3"},
        {MAP_ITEM::WALL4, "Prefab/Wall4"},
        {MAP_ITEM::WALL5, "Prefab/Wall5"},
        {MAP_ITEM::ITEM_BOMB, "Prefab/Item_Bomb"},
        {MAP_ITEM::ITEM_BOMB_LEN, "Prefab/Item_BombLen"},
        {MAP_ITEM::ITEM_SHOE, "Prefab/Item_Shoe"},
        {MAP_ITEM::ITEM_PASS_WALL, "Prefab/Item_PassWall"},
        {MAP_ITEM::ITEM_PASS_BOMB, "Prefab/Item_PassBomb"},
        {MAP_ITEM::ITEM_PASS_STONE, "Prefab/Item_PassStone"},
        {MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE, "Prefab/Item_IgnoreFriend"},
        {MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME, "Prefab/Item_Invincible"},
        {MAP_ITEM::ITEM_GOLD, "Prefab/Item_Gold"},
    };
}

MapLayer* MapLayer::Instance() {
    return s_instance.get();
}

void MapLayer::Awake() {
    s_instance = this;
    // Awake installs the role registry's answer, so a query set before Awake is replaced;
    // SetBombQuery has to come after it.
    m_hasBomb = [](const Vector2& cell) { return RoleMgr::Instance().GetBombByPos(cell) != nullptr; };
    m_ownBombQuery = false;
}

void MapLayer::OnDestroy() {
    // A later layer may have taken over the instance already, and destroying the older one must
    // not clear it.
    if (s_instance.get() == this) s_instance.reset();
}

// ---- Loading ----

void MapLayer::LoadMap(std::shared_ptr<MapData> mapData) {
    // The record is replaced before anything is built, so GetMapSize already answers for the new
    // map. With no record it falls back to the last custom size.
    m_mapData = std::move(mapData);
    ClearAllMapItem();
    if (!m_mapData) return;
    InitGround(m_mapData->mapSize, m_mapData->groundType);
    // Each kind picks its layer, so an item filed among the blocks still lands with the items.
    for (const auto& [posGrid, kind] : m_mapData->dictBlock)
        CreateMapItem(posGrid, kind);
    for (const auto& [posGrid, kind] : m_mapData->dictHideItem)
        CreateMapItem(posGrid, kind);
}

void MapLayer::OnInitCustomMap(const Vector2& mapSize, GROUND_TYPE groundType) {
    // While a record is held, GetMapSize prefers it, so it must go for the custom size to count.
    m_mapData.reset();
    m_customMapSize = mapSize;
    ClearAllMapItem();
    InitGround(mapSize, groundType);
}

void MapLayer::ClearAllMapItem() {
    DestroyAll(m_dictBlock);
    // The array is emptied together with the dictionary because GetBlockItem trusts it first. Its
    // dimensions stay, since the ground has not changed.
    std::fill(m_blockGrid.cells.begin(), m_blockGrid.cells.end(), Ref<MapItem>());
    DestroyAll(m_dictHideItem);
    m_dictBlockObject.clear();
}

void MapLayer::InitGround(const Vector2& mapSize, GROUND_TYPE groundType) {
    m_groundType = groundType;
    for (Ref<SceneObject>* old : {&m_borderLeft, &m_borderRight, &m_borderUp, &m_borderDown, &m_terrain}) {
        if (SceneObject* go = old->get()) Destroy(go);
        old->reset();
    }
    const int width = WholeCells(mapSize.x);
    const int height = WholeCells(mapSize.y);
    // The array takes the new dimensions before the callers add blocks, so that CreateMapItem can
    // enter them in it.
    RebuildBlockGrid(width, height);

    SceneObject* ground = SceneObject::Create("Terrain", &transform());
    ground->setLayer(TerrainLayer());
    ground->transform().setPosition({-1, -kGroundThickness, -1});
    // The ground reaches one cell beyond the map on each side to carry the borders: a 10 by 8 map
    // gets a 12 by 10 box starting at (-1, -1).
    const Vector3 size(static_cast<float>(width + 2), kGroundThickness, static_cast<float>(height + 2));
    MeshRenderer* renderer = AddCornerBox(*ground, size, GroundMaterialOf(groundType), true);
    // One checker tile per cell, whatever the map's size.
    if (renderer->sharedMaterial()) renderer->material().tiling = {size.x, size.z};
    ground->AddComponent<Ground>();
    // CreateBorders parents the borders to m_terrain, so it must be set before that call.
    m_terrain = ground;
    CreateBorders(width, height);
}

void MapLayer::CreateBorders(int width, int height) {
    struct Border {
        const char* name;
        Ref<SceneObject> MapLayer::*slot;
        Vector3 corner;
        Vector3 size;
    };
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // The up and down borders include the corners and the side borders fill only the height
    // between them, so none overlap. For a 10 by 8 map, UpBorder starts at (-1, 0, 8) and is 12
    // long, while LeftBorder starts at (-1, 0, 0) and is 8 deep.
    const Border borders[] = {
        {"UpBorder", &MapLayer::m_borderUp, {-1, 0, h}, {w + 2, kBorderHeight, 1}},
        {"DownBorder", &MapLayer::m_borderDown, {-1, 0, -1}, {w + 2, kBorderHeight, 1}},
        {"LeftBorder", &MapLayer::m_borderLeft, {-1, 0, 0}, {1, kBorderHeight, h}},
        {"RightBorder", &MapLayer::m_borderRight, {w, 0, 0}, {1, kBorderHeight, h}},
    };
    const int layer = TerrainLayer();
    for (const Border& b : borders) {
        SceneObject* go = SceneObject::Create(b.name, &m_terrain->transform());
        go->setLayer(layer);
        // The corner is a world position. Set as a local one, it would be shifted by the terrain's
        // own offset of -1 in x and z.
        go->transform().setPosition(b.corner);
        AddCornerBox(*go, b.size, "Material/Ground/GroundBorder", true);
        // The lighter top edge that lets the border read as a wall of its own.
        SceneObject* top = SceneObject::Create("Top", &go->transform());
        top->setLayer(layer);
        top->transform().setLocalPosition({0, kBorderHeight, 0});
        AddCornerBox(*top, {b.size.x, kBorderTopThickness, b.size.z}, "Material/Ground/GroundBorderTop",
                     false);
        this->*b.slot = go;
    }
}

// ---- Cell contents ----

MapItem* MapLayer::CreateMapItem(const Vector2& posGrid, MAP_ITEM mapItem) {
    const bool block = IsBlockKind(mapItem);
    ItemLayer& layer = block ? m_dictBlock : m_dictHideItem;
    // An entry whose object was destroyed elsewhere no longer occupies the cell.
    if (auto it = layer.find(posGrid); it != layer.end() && it->second) {
        if (block)
            Log::Error("MapLayer.CreateMapItem  error! Position:{0} has block object already!", posGrid);
        else
            Log::Error("MapLayer.CreateMapItem  error! Position:{0} has hide object already!", posGrid);
        return nullptr;
    }
    // The object is made before the layer is touched, so a kind without a template leaves no entry
    // behind.
    MapItem* item = CreateMapItemInternal(posGrid, mapItem);
    if (!item) return nullptr;
    // A plain insert would keep the dead reference that may still be filed under this cell.
    layer.insert_or_assign(posGrid, Ref<MapItem>(item));
    if (block) {
        // Cells outside the array are held by the dictionary alone.
        if (Ref<MapItem>* cell = m_blockGrid.At(posGrid)) *cell = item;
    }
    return item;
}

MapItem* MapLayer::CreateMapItemInternal(const Vector2& posGrid, MAP_ITEM itemType) {
    auto path = m_dictTemplatePath.find(itemType);
    if (path == m_dictTemplatePath.end() || path->second.empty()) return nullptr;
    MapItem* item = GoFunc::LoadSceneObject<MapItem>(path->second, &transform(), false);
    if (item) item->SetGridPos(posGrid);
    return item;
}

void MapLayer::DelMapItem(const Vector2& posGrid, MAP_ITEM mapItem) {
    ItemLayer& layer = IsBlockKind(mapItem) ? m_dictBlock : m_dictHideItem;
    auto it = layer.find(posGrid);
    if (it == layer.end()) return;
    // The entry can outlast its object; then only the bookkeeping is removed.
    if (MapItem* item = it->second.get()) Destroy(&item->gameObject());
    layer.erase(it);
    if (&layer == &m_dictBlock) {
        if (Ref<MapItem>* cell = m_blockGrid.At(posGrid)) cell->reset();
    }
}

Ref<MapItem>* MapLayer::BlockGrid::At(const Vector2& posGrid) {
    // Reuses the const overload so that the bounds tests exist once; the cast takes away only the
    // const added here.
    return const_cast<Ref<MapItem>*>(static_cast<const BlockGrid*>(this)->At(posGrid));
}

const Ref<MapItem>* MapLayer::BlockGrid::At(const Vector2& posGrid) const {
    // Written as a negated "inside" test so that a position that is not a number also fails,
    // before the casts below.
    if (!(posGrid.x >= 0 && posGrid.y >= 0 && posGrid.x < width && posGrid.y < height)) return nullptr;
    const auto x = static_cast<int>(posGrid.x);
    const auto y = static_cast<int>(posGrid.y);
    // A position such as (2.5, 1) is no cell; without this test it would find the block at (2, 1).
    if (x != posGrid.x || y != posGrid.y) return nullptr;
    // Cells are stored row by row: with width 10, cell (3, 2) is at index 23.
    return &cells[static_cast<size_t>(y) * width + x];
}

void MapLayer::RebuildBlockGrid(int width, int height) {
    // A 300 by 300 map has 90000 cells, above the limit of 65536, so the array becomes empty and
    // each look-up falls through to the dictionary.
    if (static_cast<size_t>(width) * height > kMaxIndexedCells) width = height = 0;
    m_blockGrid.width = width;
    m_blockGrid.height = height;
    m_blockGrid.cells.assign(static_cast<size_t>(width) * height, Ref<MapItem>());
    // InitGround can be called without clearing first, so blocks already placed are entered again.
    for (const auto& [posGrid, item] : m_dictBlock)
        if (Ref<MapItem>* cell = m_blockGrid.At(posGrid)) *cell = item;
}

MapItem* MapLayer::GetBlockItem(const Vector2& posGrid) const {
    // Within the array an empty cell is a final answer and the dictionary is not asked. A block
    // missing from the array would therefore not block.
    if (const Ref<MapItem>* cell = m_blockGrid.At(posGrid)) return cell->get();
    auto it = m_dictBlock.find(posGrid);
    return it == m_dictBlock.end() ? nullptr : it->second.get();
}

MapItem* MapLayer::GetHideItem(const Vector2& posGrid) const {
    auto it = m_dictHideItem.find(posGrid);
    return it == m_dictHideItem.end() ? nullptr : it->second.get();
}

std::vector<MapItem*> MapLayer::Alive(const ItemLayer& layer) {
    std::vector<MapItem*> out;
    out.reserve(layer.size());
    for (const auto& [posGrid, item] : layer)
        if (MapItem* live = item.get()) out.push_back(live);
    return out;
}

void MapLayer::DestroyAll(ItemLayer& layer) {
    for (const auto& [posGrid, item] : layer)
        if (MapItem* live = item.get()) Destroy(&live->gameObject());
    layer.clear();
}

std::vector<MapItem*> MapLayer::AllBlockItem() const {
    return Alive(m_dictBlock);
}

std::vector<MapItem*> MapLayer::AllHideItem() const {
    return Alive(m_dictHideItem);
}

void MapLayer::ShowWallItem(bool bShow) {
    // Hidden walls keep their entries, so showing or hiding them does not change which cells are
    // blocked.
    for (MapItem* item : Alive(m_dictBlock))
        if (MapItem::IsWall(item->ItemType())) item->gameObject().SetActive(bShow);
}

void MapLayer::RegisterBlockObject(const Vector2& posGrid, Component* blockObject, const std::string& guid) {
    // A cell seen for the first time gets an empty slot here, which passes the test below just as
    // a dead one does.
    Ref<Component>& slot = m_dictBlockObject[posGrid];
    // A role destroyed since it registered no longer holds its cell.
    if (slot) {
        Log::Error("MapLayer.AddBlockObject guid={0} already exist!", guid);
        return;
    }
    slot = blockObject;
}

// ---- Queries ----

bool MapLayer::IsOutsideMap(const Vector2& posGrid) const {
    const Vector2 size = GetMapSize();
    // The upper edges are exclusive: on a map 10 wide, x = 9 is inside and x = 10 is outside.
    return posGrid.x < 0 || posGrid.y < 0 || posGrid.x >= size.x || posGrid.y >= size.y;
}

bool MapLayer::HasBlockItem(const Vector2& posGrid) const {
    return IsOutsideMap(posGrid) || GetBlockItem(posGrid) != nullptr;
}

bool MapLayer::HasBlockObject(const Vector2& posGrid) const {
    if (m_dictBlockObject.empty()) return false;  // the usual case, and asked for every step
    auto it = m_dictBlockObject.find(posGrid);
    return it != m_dictBlockObject.end() && it->second;
}

bool MapLayer::HasBomb(const Vector2& posGrid) const {
    return m_hasBomb && m_hasBomb(posGrid);
}

void MapLayer::ForEachBombCell(const std::function<void(const Vector2&)>& onCell) const {
    // The registry can list its bombs directly; a replaced query answers only for single cells, so
    // the scan below has to try the whole map.
    if (!m_ownBombQuery) return RoleMgr::Instance().ForEachBombCell(onCell);
    if (!m_hasBomb) return;
    const Vector2 size = GetMapSize();
    for (int y = 0; y < static_cast<int>(size.y); ++y)
        for (int x = 0; x < static_cast<int>(size.x); ++x) {
            const Vector2 cell(static_cast<float>(x), static_cast<float>(y));
            if (m_hasBomb(cell)) onCell(cell);
        }
}

bool MapLayer::HasWall(const Vector2& posGrid) const {
    const MapItem* block = GetBlockItem(posGrid);
    return block && MapItem::IsWall(block->ItemType());
}

bool MapLayer::IsGridBlocked(const Vector2& posGrid, int32_t ignore) const {
    // These two come first because no ignore flag lifts them.
    if (IsOutsideMap(posGrid) || HasBlockObject(posGrid)) return true;
    // The flag is tested before the query, so a caller that passes through bombs does not pay for
    // the look-up.
    if (!BaseCode::TestBitFlag(ignore, AppConst::IGNORE_BOMB) && HasBomb(posGrid)) return true;
    const MapItem* block = GetBlockItem(posGrid);
    if (!block) return false;
    const MAP_ITEM kind = block->ItemType();
    // Each flag lifts only its own kind: a wall still blocks a caller that holds just
    // IGNORE_STONE.
    if (MapItem::IsWall(kind)) return !BaseCode::TestBitFlag(ignore, AppConst::IGNORE_WALL);
    if (MapItem::IsStone(kind)) return !BaseCode::TestBitFlag(ignore, AppConst::IGNORE_STONE);
    return false;
}

bool MapLayer::IsGridBlocked(int posX, int posY) const {
    return IsGridBlocked(Vector2(static_cast<float>(posX), static_cast<float>(posY)), 0);
}

bool MapLayer::IsPosBlocked(const Vector3& posWorld, int32_t ignore) const {
    return IsGridBlocked(MapUtility::World2Grid(posWorld, Vector2::zero), ignore);
}

Vector2 MapLayer::GetMapSize() const {
    return m_mapData ? m_mapData->mapSize : m_customMapSize;
}

Vector3 MapLayer::GetMapCenterPos() const {
    const Vector2 size = GetMapSize();
    // Cells are one unit wide and the map starts at the origin, so a 10 by 8 map has its centre at
    // (5, 0, 4).
    return {size.x / 2, 0, size.y / 2};
}

BG_REGISTER_COMPONENT(MapLayer, Component)

}  // namespace bg
