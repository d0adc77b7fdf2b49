// The map view: placing cells, the blocking rule, the ground and its borders, and the shipped looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "core/AppConst.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "map/MapDataMgr.h"
#include "move/MapUtility.h"
#include "world/Ground.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

using test::LogCapture;

// Stands in for a role of the role registry.
class ObstacleRole : public Component {
public:
    // AddBlockObject is a template over the role type, so this class has to offer the two getters
    // it reads: whether the role blocks at all, and the guid named in its error message.
    bool isBlockObject() const { return m_blocks; }
    const std::string& guid() const { return m_guid; }
    void Setup(std::string guid, bool blocks) {
        m_guid = std::move(guid);
        m_blocks = blocks;
    }

private:
    std::string m_guid;
    bool m_blocks = true;
};

class MapView : public ::testing::Test {
protected:
    // On this 7 by 5 map the valid cells run from (0, 0) to (6, 4). Tests that need another size
    // call OnInitCustomMap again.
    MapView() {
        layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        layer->OnInitCustomMap({7, 5}, GROUND_TYPE::TYPE1);
    }
    // The scene object carries the guid as its name, so a test can later look the role up in the
    // engine by guid.
    ObstacleRole* MakeRole(const std::string& guid, bool blocks = true) {
        auto* role = SceneObject::Create(guid)->AddComponent<ObstacleRole>();
        role->Setup(guid, blocks);
        return role;
    }

    test::TestWorld world;
    MapLayer* layer = nullptr;
};

TEST_F(MapView, RegistersItselfAsTheInstance) {
    EXPECT_EQ(MapLayer::Instance(), layer);
    // The fixture's layer pointer dangles from here on, so nothing below may use it. Instance must
    // be null at once, without a frame in between.
    DestroyImmediate(&layer->gameObject());
    EXPECT_EQ(MapLayer::Instance(), nullptr);
}

TEST_F(MapView, BlockingRuleWithIgnoreFlags) {
    layer->CreateMapItem({1, 1}, MAP_ITEM::WALL2);
    layer->CreateMapItem({2, 1}, MAP_ITEM::STONE3);
    layer->CreateMapItem({3, 1}, MAP_ITEM::ITEM_SHOE);
    layer->AddBlockObject({4, 1}, MakeRole("machine"));
    // The query replaces the role registry as the source of bombs, so a bomb can lie on (5, 1)
    // without any bomb object.
    layer->SetBombQuery([](const Vector2& cell) { return cell == Vector2(5, 1); });

    // The flags are bits joined with |, and each lifts the block of its own kind alone. Obstacle
    // roles and cells outside the map stay blocked even with all three set.
    constexpr int32_t W = AppConst::IGNORE_WALL, S = AppConst::IGNORE_STONE, B = AppConst::IGNORE_BOMB;
    struct Case {
        const char* what;
        Vector2 cell;
        int32_t ignore;
        bool blocked;
    };
    const Case cases[] = {
        {"free cell", {0, 0}, 0, false},
        {"wall", {1, 1}, 0, true},
        {"wall, passing walls", {1, 1}, W, false},
        {"wall, passing stones and bombs", {1, 1}, S | B, true},
        {"stone", {2, 1}, 0, true},
        {"stone, passing walls", {2, 1}, W, true},
        {"stone, passing stones", {2, 1}, S, false},
        {"item on the ground", {3, 1}, 0, false},
        {"obstacle role", {4, 1}, W | S | B, true},
        {"bomb", {5, 1}, 0, true},
        {"bomb, passing walls and stones", {5, 1}, W | S, true},
        {"bomb, passing bombs", {5, 1}, B, false},
        {"left of the map", {-1, 2}, W | S | B, true},
        {"right of the map", {7, 2}, W | S | B, true},
        {"above the map", {3, 5}, 0, true},
        {"last cell", {6, 4}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layer->IsGridBlocked(c.cell, c.ignore), c.blocked);
        // The world position of a cell must give the same answer as the cell itself, which ties
        // IsPosBlocked to the Grid2World conversion.
        EXPECT_EQ(layer->IsPosBlocked(MapUtility::Grid2World(c.cell), c.ignore), c.blocked);
    }
    EXPECT_TRUE(layer->IsGridBlocked(1, 1));
    EXPECT_FALSE(layer->IsGridBlocked(0, 0));
    // Cells outside the map count as holding a block, so callers need no range check of their own.
    // An item on the ground does not count, and a stone is a block but not a wall.
    EXPECT_TRUE(layer->HasBlockItem({-1, 0}));
    EXPECT_TRUE(layer->HasBlockItem({7, 0}));
    EXPECT_FALSE(layer->HasBlockItem({3, 1}));
    EXPECT_TRUE(layer->HasWall({1, 1}));
    EXPECT_FALSE(layer->HasWall({2, 1}));
}

TEST_F(MapView, WallOverAnItemBlocksUntilItIsBroken) {
    layer->CreateMapItem({2, 2}, MAP_ITEM::WALL);
    // Blocks and items live in separate layers, so one cell can hold one of each. The wall decides
    // whether the cell is blocked while the item lies hidden under it.
    ASSERT_TRUE(layer->CreateMapItem({2, 2}, MAP_ITEM::ITEM_BOMB));
    EXPECT_TRUE(layer->IsGridBlocked({2, 2}));
    layer->DelMapItem({2, 2}, MAP_ITEM::WALL5);  // the kind only picks the layer
    EXPECT_FALSE(layer->IsGridBlocked({2, 2}));
    EXPECT_EQ(layer->GetHideItem({2, 2})->ItemType(), MAP_ITEM::ITEM_BOMB);
    // WALL selects the block layer, which is already empty at this cell, so the item in the other
    // layer must survive the call.
    layer->DelMapItem({2, 2}, MAP_ITEM::WALL);  // nothing left there: nothing happens
    world.StepFrames(1);
    EXPECT_EQ(layer->AllBlockItem().size(), 0u);
    EXPECT_EQ(layer->AllHideItem().size(), 1u);
}

// The whole-map readers (the autopilot's look at the board) find exactly what the per-cell queries
// find: removed and destroyed blocks are gone, and a query of one's own answers for the bombs.
TEST_F(MapView, WholeMapReadersFindWhatThePerCellQueriesFind) {
    layer->CreateMapItem({1, 1}, MAP_ITEM::WALL2);
    layer->CreateMapItem({2, 1}, MAP_ITEM::STONE3);
    layer->CreateMapItem({3, 2}, MAP_ITEM::WALL);
    layer->CreateMapItem({4, 3}, MAP_ITEM::STONE);
    layer->CreateMapItem({5, 3}, MAP_ITEM::ITEM_SHOE);
    layer->DelMapItem({3, 2}, MAP_ITEM::WALL);
    // Destroys the object without telling the layer, unlike DelMapItem above. Of the four blocks
    // placed, (1, 1) and (2, 1) remain.
    DestroyImmediate(&layer->GetBlockItem({4, 3})->gameObject());
    // Asks cell by cell over the whole 7 by 5 map, row by row, which yields the cells ordered by y
    // and then x.
    const auto perCell = [&](auto has) {
        std::vector<Vector2> cells;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                if (has(Vector2(static_cast<float>(x), static_cast<float>(y)))) cells.emplace_back(x, y);
        return cells;
    };
    // The order in which the whole-map readers visit cells is not relied on, so their results are
    // sorted into the row order of perCell before comparing.
    const auto sorted = [](std::vector<Vector2> cells) {
        std::sort(cells.begin(), cells.end(),
                  [](Vector2 l, Vector2 r) { return l.y < r.y || (l.y == r.y && l.x < r.x); });
        return cells;
    };
    std::vector<Vector2> blocks, bombs;
    layer->ForEachBlockItem([&](const Vector2& cell, const MapItem& item) {
        // The item handed over must be the very object the per-cell query returns, not just one of
        // the same kind.
        EXPECT_EQ(&item, layer->GetBlockItem(cell));
        blocks.push_back(cell);
    });
    EXPECT_EQ(sorted(blocks), (std::vector<Vector2>{{1, 1}, {2, 1}}));
    EXPECT_EQ(sorted(blocks), perCell([&](Vector2 c) { return layer->GetBlockItem(c) != nullptr; }));

    layer->ForEachBombCell([&](const Vector2& cell) { bombs.push_back(cell); });
    EXPECT_TRUE(bombs.empty());  // the role registry holds none
    // Matches the five cells of column 2 (y from 0 to 4) and (6, 4), hence the six bombs counted
    // at the end. The count also keeps the comparison from passing with two empty lists.
    layer->SetBombQuery([](const Vector2& cell) { return cell.x == 2 || cell == Vector2(6, 4); });
    layer->ForEachBombCell([&](const Vector2& cell) { bombs.push_back(cell); });
    EXPECT_EQ(sorted(bombs), perCell([&](Vector2 c) { return layer->HasBomb(c); }));
    EXPECT_EQ(bombs.size(), 6u);
}

TEST_F(MapView, OccupiedCellsRefuseASecondObjectOfTheirLayer) {
    LogCapture log;
    MapItem* first = layer->CreateMapItem({3, 2}, MAP_ITEM::STONE);
    ASSERT_TRUE(first);
    // A refused cell yields null and an error in the log, and the first object keeps its place.
    EXPECT_FALSE(layer->CreateMapItem({3, 2}, MAP_ITEM::STONE2));
    EXPECT_TRUE(log.Contains(LogType::Error, "MapLayer.CreateMapItem  error! Position:"));
    EXPECT_TRUE(log.Contains(LogType::Error, "has block object already!"));
    EXPECT_EQ(layer->GetBlockItem({3, 2}), first);

    // Works although the stone is still there, because items have their own layer. The next item
    // is the one that finds that layer taken.
    EXPECT_TRUE(layer->CreateMapItem({3, 2}, MAP_ITEM::ITEM_GOLD));
    EXPECT_FALSE(layer->CreateMapItem({3, 2}, MAP_ITEM::ITEM_BOMB));
    EXPECT_TRUE(log.Contains(LogType::Error, "has hide object already!"));

    // An object destroyed behind the map view's back no longer holds its cell.
    DestroyImmediate(&first->gameObject());
    EXPECT_FALSE(layer->HasBlockItem({3, 2}));
    EXPECT_TRUE(layer->CreateMapItem({3, 2}, MAP_ITEM::WALL));
}

TEST_F(MapView, ExtraTimeHasNoLookAndCreatesNothing) {
    LogCapture log;
    // The cell is free, so the null comes from the kind itself. Unlike an occupied cell, it must
    // not log an error.
    EXPECT_FALSE(layer->CreateMapItem({1, 1}, MAP_ITEM::ITEM_ADD_TIME));
    EXPECT_EQ(layer->GetHideItem({1, 1}), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(MapView, ObstacleRolesRegisterOncePerCellAndOnlyWhileTheyLive) {
    LogCapture log;
    // The type is spelled out because it cannot be deduced from nullptr. Neither a null role nor a
    // role that does not block takes the cell.
    layer->AddBlockObject<ObstacleRole>({1, 1}, nullptr);
    layer->AddBlockObject({1, 1}, MakeRole("walker", false));
    EXPECT_FALSE(layer->HasBlockObject({1, 1}));

    ObstacleRole* maker = MakeRole("maker");
    layer->AddBlockObject({1, 1}, maker);
    layer->AddBlockObject({1, 1}, MakeRole("machine"));
    // The error names the newcomer that was refused, not the maker that holds the cell.
    EXPECT_TRUE(log.Contains(LogType::Error, "MapLayer.AddBlockObject guid=machine already exist!"));
    EXPECT_TRUE(layer->HasBlockObject({1, 1}));

    // The registration must not outlive its role: once the maker is gone the cell is free and
    // another role can take it, with no call to remove the old one.
    DestroyImmediate(&maker->gameObject());
    EXPECT_FALSE(layer->IsGridBlocked({1, 1}));
    layer->AddBlockObject({1, 1}, MakeRole("machine2"));
    EXPECT_TRUE(layer->HasBlockObject({1, 1}));

    // Clearing forgets the registrations but leaves the roles to their registry.
    layer->ClearAllMapItem();
    EXPECT_FALSE(layer->HasBlockObject({1, 1}));
    EXPECT_NE(world.engine().Find("machine2"), nullptr);
}

TEST_F(MapView, EveryCellKindHasItsLook) {
    const MAP_ITEM kinds[] = {
        MAP_ITEM::STONE,
        MAP_ITEM::STONE2,
        MAP_ITEM::STONE3,
        MAP_ITEM::STONE4,
        MAP_ITEM::STONE5,
        MAP_ITEM::WALL,
        MAP_ITEM::WALL2,
        MAP_ITEM::WALL3,
        MAP_ITEM::WALL4,
        MAP_ITEM::WALL5,
        MAP_ITEM::ITEM_BOMB,
        MAP_ITEM::ITEM_BOMB_LEN,
        MAP_ITEM::ITEM_SHOE,
        MAP_ITEM::ITEM_PASS_WALL,
        MAP_ITEM::ITEM_PASS_BOMB,
        MAP_ITEM::ITEM_PASS_STONE,
        MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE,
        MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME,
        MAP_ITEM::ITEM_GOLD,
    };
    LogCapture log;
    float x = 0;
    for (MAP_ITEM kind : kinds) {
        SCOPED_TRACE(EnumName(kind));
        // The counter moves on with each kind, so the 19 kinds use cells (0, 0) to (18, 0), which
        // fit the 20 by 1 map.
        const Vector2 cell(x++, 0);
        layer->OnInitCustomMap({20, 1}, GROUND_TYPE::TYPE1);
        MapItem* item = layer->CreateMapItem(cell, kind);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->ItemType(), kind);
        EXPECT_EQ(item->posGrid(), cell);
        // Items lie at ground height, while stones and walls are placed half a unit up.
        EXPECT_EQ(item->transform().position().y, IsItemKind(kind) ? 0.0f : 0.5f);
        EXPECT_EQ(item->IsBoostItem(), IsItemKind(kind));
        EXPECT_FALSE(item->gameObject().GetComponentsInChildren<MeshRenderer>().empty());
        // A material path that cannot be resolved would leave the part without a shared material,
        // so the path is printed on failure.
        for (MeshRenderer* r : item->gameObject().GetComponentsInChildren<MeshRenderer>())
            EXPECT_TRUE(r->sharedMaterial()) << r->materialPath();
    }
    world.StepFrames(3);  // the looks run their effects
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(MapView, GroundAndBordersFrameTheMap) {
    layer->OnInitCustomMap({15, 13}, GROUND_TYPE::TYPE3);
    EXPECT_EQ(layer->GetMapSize(), Vector2(15, 13));
    // The centre is half the map size, 15 / 2 and 13 / 2, because cell (0, 0) begins at the world
    // origin.
    EXPECT_EQ(layer->GetMapCenterPos(), Vector3(7.5f, 0, 6.5f));

    SceneObject* ground = layer->GetTerrain();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->name(), "Terrain");
    EXPECT_NE(ground->GetComponent<Ground>(), nullptr);
    const int terrain = Layers::NameToLayer("Terrain");
    EXPECT_EQ(ground->layer(), terrain);
    const Bounds g = ground->GetComponent<BoxCollider>()->bounds();
    // The ground reaches one cell beyond the map on each side, from -1 to 16 and from -1 to 14.
    // That makes it 17 by 15 cells, which is where the tiling below comes from. Its top lies
    // exactly at height 0.
    EXPECT_EQ(g.min, Vector3(-1, -0.01f, -1));
    EXPECT_EQ(g.max, Vector3(16, 0, 14));
    const auto* renderer = ground->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->materialPath(), "Material/Ground/Ground3");
    EXPECT_EQ(renderer->sharedMaterial()->tiling, Vector2(17, 15));  // one checker tile per cell

    struct Border {
        const char* name;
        Vector3 min, max;
    };
    // Each border is one cell thick and 0.7 high and stands on the extra rim of the ground. The up
    // and down borders span the full width with the corners, so the left and right ones cover just
    // 0 to 13 and do not overlap them.
    const Border borders[] = {
        {"UpBorder", {-1, 0, 13}, {16, 0.7f, 14}},
        {"DownBorder", {-1, 0, -1}, {16, 0.7f, 0}},
        {"LeftBorder", {-1, 0, 0}, {0, 0.7f, 13}},
        {"RightBorder", {15, 0, 0}, {16, 0.7f, 13}},
    };
    for (const Border& b : borders) {
        SCOPED_TRACE(b.name);
        Transform* t = ground->transform().Find(b.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject().layer(), terrain);
        const Bounds bounds = t->gameObject().GetComponent<BoxCollider>()->bounds();
        EXPECT_EQ(bounds.min, b.min);
        EXPECT_EQ(bounds.max, b.max);
        EXPECT_EQ(t->gameObject().GetComponent<MeshRenderer>()->materialPath(),
                  "Material/Ground/GroundBorder");
    }

    // A new ground replaces the old one at the end of the frame.
    layer->OnInitCustomMap({3, 3}, GROUND_TYPE::TYPE1);
    world.StepFrames(1);
    EXPECT_EQ(world.engine().FindObjectsOfType<Ground>().size(), 1u);
    // For a 3 by 3 map the rim ends at 4, so GetTerrain already returns the new ground and not the
    // one it replaced.
    EXPECT_EQ(layer->GetTerrain()->GetComponent<BoxCollider>()->bounds().max, Vector3(4, 0, 4));
}

TEST_F(MapView, UnknownGroundTypeGetsNoMaterial) {
    // The cast makes a value for which there is no ground look. The ground is still built, and its
    // material path stays empty.
    layer->OnInitCustomMap({4, 4}, static_cast<GROUND_TYPE>(9));
    EXPECT_EQ(layer->GetTerrain()->GetComponent<MeshRenderer>()->materialPath(), "");
}

TEST_F(MapView, LoadingAStageShowsEveryCellAndCustomSizeTakesOverAfterwards) {
    auto stage = MapDataMgr::Instance().GetStageMapData(1);
    ASSERT_TRUE(stage);
    LogCapture log;
    layer->LoadMap(stage);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The layer holds the record it was given, not a copy, so later changes to the record reach
    // it.
    EXPECT_EQ(layer->mapData(), stage);
    EXPECT_EQ(layer->GetMapSize(), Vector2(31, 19));
    EXPECT_EQ(layer->AllBlockItem().size(), stage->dictBlock.size());
    EXPECT_EQ(layer->AllHideItem().size(), stage->dictHideItem.size());
    for (const auto& [cell, kind] : stage->dictBlock)
        ASSERT_EQ(layer->GetBlockItem(cell)->ItemType(), kind) << cell;

    // Hiding walls switches off their objects but keeps them registered, and stones stay active.
    layer->ShowWallItem(false);
    for (MapItem* item : layer->AllBlockItem())
        EXPECT_EQ(item->gameObject().activeSelf(), !MapItem::IsWall(item->ItemType()));
    layer->ShowWallItem(true);

    // A custom size drops the loaded record, so the map size now comes from the argument. The cell
    // lists are empty at once, whereas the scene objects are checked after a frame has passed.
    layer->OnInitCustomMap({9, 7}, GROUND_TYPE::TYPE2);
    EXPECT_EQ(layer->mapData(), nullptr);
    EXPECT_EQ(layer->GetMapSize(), Vector2(9, 7));
    EXPECT_TRUE(layer->AllBlockItem().empty());
    world.StepFrames(1);
    EXPECT_TRUE(world.engine().FindObjectsOfType<MapItem>(true).empty());
}

TEST_F(MapView, LoadingNoMapClearsTheCellsAndKeepsTheGround) {
    layer->CreateMapItem({1, 1}, MAP_ITEM::WALL);
    SceneObject* ground = layer->GetTerrain();
    layer->LoadMap(nullptr);
    EXPECT_EQ(layer->GetBlockItem({1, 1}), nullptr);
    // Loading null is a way to empty the map: the cells go, but the ground must stay the same
    // object and is not rebuilt.
    EXPECT_EQ(layer->GetTerrain(), ground);
}

TEST_F(MapView, CellsKeepWorkingWhenTheRecordGrowsInPlace) {
    auto map = std::make_shared<MapData>();
    map->mapSize = {4, 4};
    map->dictBlock.emplace(Vector2(1, 1), MAP_ITEM::WALL);
    layer->LoadMap(map);
    // The layer is not told about the new size. Cell (1, 1) was stored while the map was 4 wide
    // and must still be found now that it is 8 wide; in a flat array indexed by y * width + x it
    // would shift from 5 to 9. Cell (6, 6) did not even exist at the old size.
    map->mapSize = {8, 8};  // the editor resizes the record it shows
    ASSERT_TRUE(layer->CreateMapItem({6, 6}, MAP_ITEM::STONE));
    EXPECT_TRUE(layer->IsGridBlocked({6, 6}));
    EXPECT_TRUE(layer->IsGridBlocked({1, 1}));
    layer->DelMapItem({6, 6}, MAP_ITEM::STONE);
    layer->DelMapItem({1, 1}, MAP_ITEM::WALL);
    EXPECT_FALSE(layer->IsGridBlocked({6, 6}));
    EXPECT_FALSE(layer->IsGridBlocked({1, 1}));
    // Rebuilding the ground at the new size keeps what the cells hold.
    ASSERT_TRUE(layer->CreateMapItem({5, 2}, MAP_ITEM::WALL));
    // Rebuilds the ground without touching the cells, in contrast to OnInitCustomMap, which clears
    // them.
    layer->InitGround(map->mapSize, map->groundType);
    EXPECT_TRUE(layer->HasWall({5, 2}));
}

TEST_F(MapView, HugeMapsWorkWithoutACellArray) {
    layer->OnInitCustomMap({1000, 1000}, GROUND_TYPE::TYPE1);
    // Column 999 is the last one of the map. Its neighbour 998 must stay free, and column 1000 is
    // blocked for lying outside, with or without a wall.
    ASSERT_TRUE(layer->CreateMapItem({999, 500}, MAP_ITEM::WALL));
    EXPECT_TRUE(layer->IsGridBlocked({999, 500}));
    EXPECT_FALSE(layer->IsGridBlocked({998, 500}));
    layer->DelMapItem({999, 500}, MAP_ITEM::WALL);
    EXPECT_FALSE(layer->IsGridBlocked({999, 500}));
    EXPECT_TRUE(layer->IsGridBlocked({1000, 500}));
}

TEST_F(MapView, LoadedCellsGoToTheLayerTheirKindSelects) {
    auto map = std::make_shared<MapData>();
    map->mapSize = {4, 4};
    map->dictBlock.emplace(Vector2(1, 1), MAP_ITEM::ITEM_SHOE);  // an item filed among the blocks
    map->dictBlock.emplace(Vector2(2, 2), MAP_ITEM::WALL);
    // The shoe wins because the blocks are loaded before the items. By the time the bomb's turn
    // comes, the item layer of (1, 1) is taken.
    map->dictHideItem.emplace(Vector2(1, 1), MAP_ITEM::ITEM_BOMB);  // same layer, same cell: refused
    LogCapture log;
    layer->LoadMap(map);
    EXPECT_EQ(layer->GetHideItem({1, 1})->ItemType(), MAP_ITEM::ITEM_SHOE);
    // The kind decides, not the list a cell was filed in: the shoe from dictBlock ends up as an
    // item and does not block.
    EXPECT_FALSE(layer->IsGridBlocked({1, 1}));
    EXPECT_TRUE(log.Contains(LogType::Error, "has hide object already!"));
}

// CIE L*a*b* of an sRGB colour, for the distance a viewer sees between two colours.
std::array<double, 3> Lab(const Color& c) {
    // Undoes the sRGB gamma, with a straight line for very dark values. The weighted sums below
    // hold for linear light only.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // A cube root, replaced near zero by a straight line, because the root grows without bound in
    // steepness there.
    auto f = [](double v) { return v > 0.008856 ? std::cbrt(v) : 7.787 * v + 16.0 / 116; };
    // Each sum turns linear RGB into one XYZ component, divided by that of the white point; for y
    // the divisor is 1. White therefore gives about 1 for all three and ends at L = 100 with a and
    // b near 0, and black ends at 0, 0, 0.
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double ColourDistance(const Color& a, const Color& b) {
    const auto p = Lab(a), q = Lab(b);
    // The straight-line distance in Lab. Black and white are 100 apart, which gives a scale for
    // the 30 demanded below.
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Every stone has a part whose colour lies far from both tones of every ground, so that no stage,
// custom maps with any mix included, hides its stones in the ground.
TEST(MapLooks, EveryStoneStandsOutFromEveryGround) {
    test::TestWorld world;
    for (const char* stone :
         {"Prefab/Stone", "Prefab/Stone2", "Prefab/Stone3", "Prefab/Stone4", "Prefab/Stone5"}) {
        auto tmpl = Resources::LoadTemplate(stone);
        ASSERT_TRUE(tmpl) << stone;
        SceneObject* go = Instantiate(*tmpl);
        for (int n = 1; n <= 5; ++n) {
            const auto ground = Material::Load("Material/Ground/Ground" + std::to_string(n));
            ASSERT_TRUE(ground);
            // Each ground is a checker of two tones, its base colour and "_Alt", and a stone can
            // stand on either, so both are tested separately.
            for (const Color& tone : {ground->color, ground->GetColor("_Alt")}) {
                // Keeps the distance of the part that differs most from this tone. One such part
                // is enough, and it may be a different part for the other tone.
                double best = 0;
                for (const MeshRenderer* part : go->GetComponentsInChildren<MeshRenderer>())
                    best = std::max(best, ColourDistance(part->sharedMaterial()->color, tone));
                EXPECT_GE(best, 30) << stone << " on ground " << n;
            }
        }
    }
}

}  // namespace
}  // namespace bg
