// The record operations the map editor and the host rely on.
#include <gtest/gtest.h>

#include <unordered_set>

#include "TestWorld.h"
#include "map/GridPos.h"
#include "map/MapData.h"

namespace bg {
namespace {

using test::LogCapture;

// Cell tables index by the low bits of the hash: a large map's cells must spread over them (a mix
// that left them to one coordinate put each row's cells in one bucket, and lookups grew with the map).
TEST(GridPosHash, SpreadsALargeMapOverTheLowBits) {
    const GridPosHash hash;
    std::unordered_set<size_t> buckets;
    const int width = 121, height = 73;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buckets.insert(hash(Vector2(static_cast<float>(x), static_cast<float>(y))) & 16383);
    EXPECT_GT(buckets.size(), static_cast<size_t>(width * height / 2));
    EXPECT_EQ(hash(Vector2(-0.0f, 3)), hash(Vector2(0.0f, 3)));
}

// Marks say "no entry" only for covered whole cells never marked or unmarked since; every other cell
// may hold one, so that a look-up behind them is never skipped wrongly. Growing keeps the marks.
TEST(CellMarks, AnswerNoOnlyForCoveredCellsWithoutAMark) {
    CellMarks marks;
    EXPECT_FALSE(marks.MayHold({3, 4}));
    marks.Set({3, 4}, true);
    marks.Set({0, 0}, true);
    marks.Set({500, 900}, true);  // grows well past the first cells
    struct Case {
        Vector2 cell;
        bool may;
    };
    const Case cases[] = {
        {{3, 4}, true},    {{0, 0}, true},        {{-0.0f, 0}, true},   {{500, 900}, true},
        {{4, 3}, false},   {{499, 900}, false},   {{2000, 2000}, true}, {{-1, 4}, true},
        {{3.5f, 4}, true}, {{1023, 1023}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marks.MayHold(c.cell), c.may) << c.cell.x << "," << c.cell.y;
    marks.Set({3, 4}, false);
    marks.Set({700, 700}, false);  // never marked: nothing to do
    EXPECT_FALSE(marks.MayHold({3, 4}));
    EXPECT_TRUE(marks.MayHold({500, 900}));
    marks.Clear();
    EXPECT_FALSE(marks.MayHold({500, 900}));
}

TEST(MapData, AddRoleRefusesEmptyAndRepeatedIdentifiers) {
    MapData m;
    LogCapture log;
    m.AddRole({"", {1, 1}, ROLE_TYPE::Balloon});
    EXPECT_TRUE(m.dictRole.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "MapData.AddRole error: roleData cannot be null."));

    m.AddRole({"r1", {1, 1}, ROLE_TYPE::Balloon});
    m.AddRole({"r1", {2, 2}, ROLE_TYPE::Tiger});
    EXPECT_TRUE(log.Contains(LogType::Error, "MapData.AddRole error: roleData is already exist!"));
    ASSERT_EQ(m.dictRole.size(), 1u);
    EXPECT_EQ(m.GetRoleData("r1")->roleType, ROLE_TYPE::Balloon);
}

TEST(MapData, RolesAreFoundByIdentifierAndByCell) {
    MapData m;
    m.AddRole({"r1", {1, 1}, ROLE_TYPE::Balloon});
    m.AddRole({"r2", {4, 2}, ROLE_TYPE::Tiger});
    EXPECT_TRUE(m.ContainsRole({4, 2}));
    EXPECT_FALSE(m.ContainsRole({2, 4}));
    EXPECT_EQ(m.GetRoleData("missing"), nullptr);

    m.DelRole("r1");
    m.DelRole("missing");
    EXPECT_FALSE(m.ContainsRole({1, 1}));
    EXPECT_EQ(m.dictRole.begin()->first, "r2");
}

TEST(MapData, UpdateRoleAttributeSetsOneOfThreeAttributes) {
    MapData m;
    m.AddRole({"r", {0, 0}, ROLE_TYPE::Machine_Explode, 2, 3, 0});
    LogCapture log;
    m.UpdateRoleAttribute("r", 0, 4);
    m.UpdateRoleAttribute("r", 2, 1.5f);
    m.UpdateRoleAttribute("r", 3, 5);  // no such attribute: nothing changes, nothing is logged
    m.UpdateRoleAttribute("r", -1, 5);
    const RoleData& r = *m.GetRoleData("r");
    EXPECT_EQ(r.data1, 4);
    EXPECT_EQ(r.data2, 3);
    EXPECT_EQ(r.data3, 1.5f);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    m.UpdateRoleAttribute("ghost", 0, 1);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "MapData.UpdateRoleAttribute error: dictRole not contains guid ghost"));
}

TEST(MapData, CellLayersNeverReplaceAndDeleteOnlyTheSameKind) {
    MapData m;
    m.AddBlockItem({2, 3}, MAP_ITEM::WALL);
    m.AddBlockItem({2, 3}, MAP_ITEM::STONE);
    EXPECT_EQ(m.dictBlock.at({2, 3}), MAP_ITEM::WALL);
    m.DelBockItem({2, 3}, MAP_ITEM::STONE);
    EXPECT_TRUE(m.ContainsBlockItem({2, 3}));
    m.DelBockItem({2, 3}, MAP_ITEM::WALL);
    EXPECT_FALSE(m.ContainsBlockItem({2, 3}));

    m.AddHideItem({2, 3}, MAP_ITEM::ITEM_BOMB);
    m.AddHideItem({2, 3}, MAP_ITEM::ITEM_SHOE);
    m.DelHideItem({2, 3}, MAP_ITEM::ITEM_SHOE);
    EXPECT_EQ(m.dictHideItem.at({2, 3}), MAP_ITEM::ITEM_BOMB);
    m.DelHideItem({2, 3}, MAP_ITEM::ITEM_BOMB);
    EXPECT_FALSE(m.ContainsHideItem({2, 3}));
}

TEST(MapData, PlayersBeyondTheStartListShareItsLastCell) {
    MapData m;
    EXPECT_EQ(m.GetPlayerStartPos(0), Vector2(0, 0));
    m.listPosPlayer = {{0, 18}, {30, 0}};
    const Vector2 expected[] = {{0, 18}, {30, 0}, {30, 0}, {30, 0}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m.GetPlayerStartPos(i), expected[i]) << "player " << i;
}

TEST(MapData, CellKeysCompareExactly) {
    MapData m;
    m.AddBlockItem({1, 1}, MAP_ITEM::STONE);
    // Vector2's own == would call these the same cell; a dictionary key must not.
    EXPECT_FALSE(m.ContainsBlockItem({1.000001f, 1}));
    EXPECT_TRUE(m.ContainsBlockItem({1, 1}));
    m.AddBlockItem({-0.0f, 0}, MAP_ITEM::STONE);
    EXPECT_TRUE(m.ContainsBlockItem({0, 0}));
}

}  // namespace
}  // namespace bg
