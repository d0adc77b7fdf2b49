// The JSON file form of a map: what is written, what reads back, and what is refused.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "engine/Resources.h"
#include "map/MapData.h"

namespace bg {
namespace {

// Checks the JSON form of a map from both ends: ToJson is compared with exact text or parsed
// again, and FromJson is fed its own output as well as hand-written documents. Input that is
// accepted may have members missing, which take defaults, or numbers out of range, which are
// brought into the member's type. Input that is refused gives no map and an error text, which for
// a wrong type names the path of the member. Only the shipped stage needs a TestWorld, because its
// text is loaded through Resources.
TEST(MapFile, NewRecordWritesDefaultsInFieldOrderAndReadsBack) {
    const std::string text = MapData{}.ToJson();
    // Comparing the whole text pins the member order, the compact spacing and the form of whole
    // floats, 31 and not 31.0. A new or moved member has to be entered here too.
    EXPECT_EQ(text, R"({"stageIndex":1,"groundType":0,"listPosPlayer":[],"mapSize":{"x":31,"y":19},)"
                    R"("dictBlock":{"m_keys":[],"m_values":[]},"dictHideItem":{"m_keys":[],"m_values":[]},)"
                    R"("dictRole":{"m_keys":[],"m_values":[]},"playTime":120})");
    const auto back = MapData::FromJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, MapData{});
}

TEST(MapFile, FilledRecordRoundTripsWithOrderAndFractions) {
    MapData m;
    m.stageIndex = 4;
    m.groundType = GROUND_TYPE::TYPE5;
    m.listPosPlayer = {{0, 12}, {14, 0}};
    m.mapSize = {15, 13};
    m.AddBlockItem({3, 1}, MAP_ITEM::WALL3);
    m.AddBlockItem({1, 1}, MAP_ITEM::STONE);  // insertion order, not cell order, is kept
    m.AddHideItem({3, 1}, MAP_ITEM::ITEM_GOLD);
    // The identifiers are added against the alphabet, so a dictionary that sorted its keys would
    // put a-role first and fail below.
    m.AddRole({"b-role", {5, 6}, ROLE_TYPE::Machine_Ray_Explode_R1, 2, 3, 10});
    // 0.1f has no exact binary value, so the round trip holds only if enough digits are written to
    // give back the same float.
    m.AddRole({"a-role", {7, 8}, ROLE_TYPE::Leopard, 3.5f, 0.1f, 0});
    m.playTime = 240;

    const std::string text = m.ToJson();
    const auto back = MapData::FromJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, m);
    // Order is checked by itself: sorted by cell, (1, 1) would come first.
    EXPECT_EQ(back->dictBlock.begin()->first, Vector2(3, 1));
    EXPECT_EQ(back->dictRole.begin()->first, "b-role");

    // Enumerations are numbers; a role object's members come in their fixed order.
    const auto j = nlohmann::ordered_json::parse(text);
    // WALL3 was added first, so its number 12 stands before the 0 of STONE.
    EXPECT_EQ(j["dictBlock"]["m_values"], nlohmann::json::parse("[12, 0]"));
    const auto& role = j["dictRole"]["m_values"][0];
    std::string order;
    // ordered_json keeps members as they stand in the text, where plain json would sort them by
    // name and hide a changed order. Each name is followed by a space, so the expected string ends
    // in one.
    for (const auto& [key, value] : role.items())
        order += key + " ";
    EXPECT_EQ(order, "guidRole posGrid roleType data1 data2 data3 ");
    EXPECT_EQ(role["roleType"], 230);
}

TEST(MapFile, NumbersJsonCannotHoldAreWrittenReadably) {
    MapData m;
    // JSON has no form for NaN or the infinities. They must still leave a file that reads back:
    // NaN as 0, the infinities as the largest and lowest float.
    m.AddRole({"r",
               {1, 2},
               ROLE_TYPE::Ghost,
               std::numeric_limits<float>::quiet_NaN(),
               std::numeric_limits<float>::infinity(),
               -std::numeric_limits<float>::infinity()});
    const auto back = MapData::FromJson(m.ToJson());
    ASSERT_TRUE(back);
    const RoleData& r = *back->GetRoleData("r");
    EXPECT_EQ(r.data1, 0);
    EXPECT_EQ(r.data2, std::numeric_limits<float>::max());
    EXPECT_EQ(r.data3, std::numeric_limits<float>::lowest());
}

TEST(MapFile, ShippedStageRoundTrips) {
    test::TestWorld world;
    const auto text = Resources::LoadText("MapData/MapData_1");
    ASSERT_TRUE(text);
    const auto stage = MapData::FromJson(*text);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->mapSize, Vector2(31, 19));
    // Shows that the blocks were really read; the comparison below would also hold for two empty
    // maps.
    EXPECT_GT(stage->dictBlock.size(), 300u);
    // Records are compared, not texts, so the shipped file may be spaced differently from what
    // ToJson writes.
    const auto again = MapData::FromJson(stage->ToJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *stage);
}

TEST(MapFile, DictionaryListsPairUpToTheShorterList) {
    struct Case {
        const char* dictBlock;
        size_t entries;
    };
    // Three keys with two values keep two entries, one key with three values keeps one, and a
    // missing key list counts as empty.
    const Case cases[] = {
        {R"({"m_keys":[{"x":1,"y":1},{"x":2,"y":1},{"x":3,"y":1}],"m_values":[10,11]})", 2},
        {R"({"m_keys":[{"x":1,"y":1}],"m_values":[10,11,12]})", 1},
        {R"({"m_keys":[],"m_values":[10]})", 0},
        {R"({"m_values":[10]})", 0},
        // Only paired entries count, so a repeat among the surplus keys does no harm.
        {R"({"m_keys":[{"x":1,"y":1},{"x":1,"y":1}],"m_values":[10]})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictBlock);
        const auto m = MapData::FromJson(std::string(R"({"dictBlock":)") + c.dictBlock + "}");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->dictBlock.size(), c.entries);
    }
}

TEST(MapFile, MissingMembersTakeTheDefaults) {
    const auto m = MapData::FromJson(
        R"({"mapSize":{"y":7},"dictRole":{"m_keys":["r"],"m_values":[{"posGrid":{"x":2}}]}})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->stageIndex, 1);
    EXPECT_EQ(m->playTime, 120);
    // mapSize is given but lacks x, so the width is 0 and not the 31 of a new record: inside a
    // given cell, a missing coordinate is zero.
    EXPECT_EQ(m->mapSize, Vector2(0, 7));
    const RoleData* role = m->GetRoleData("r");
    ASSERT_NE(role, nullptr);
    // The dictionary key is not copied into the role, so a role found under "r" can have an empty
    // identifier of its own.
    EXPECT_EQ(role->guidRole, "");
    EXPECT_EQ(role->posGrid, Vector2(2, 0));
    EXPECT_EQ(role->roleType, ROLE_TYPE::NONE);
}

TEST(MapFile, AnyNumberFitsAnyNumericMember) {
    struct Case {
        const char* json;
        int32_t stageIndex;
        float width;
    };
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    // Fractions are cut toward zero, so -2.7 gives -2 and not -3. Values out of range stop at the
    // nearest limit: 1e12 becomes 2147483647, and 1e300 the largest float. The last case is the
    // largest unsigned 64-bit number, which a plain signed conversion would turn into -1.
    const Case cases[] = {
        {R"({"stageIndex":3.0,"mapSize":{"x":15.0,"y":1}})", 3, 15},
        {R"({"stageIndex":3.9,"mapSize":{"x":1.5,"y":1}})", 3, 1.5f},  // whole-number members truncate
        {R"({"stageIndex":-2.7,"mapSize":{"x":-4,"y":1}})", -2, -4},
        {R"({"stageIndex":1e12,"mapSize":{"x":1e300,"y":1}})", std::numeric_limits<int32_t>::max(),
         kFloatMax},
        {R"({"stageIndex":-1e12,"mapSize":{"x":-1e300,"y":1}})", std::numeric_limits<int32_t>::min(),
         -kFloatMax},
        {R"({"stageIndex":18446744073709551615,"mapSize":{"x":2,"y":1}})",
         std::numeric_limits<int32_t>::max(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto m = MapData::FromJson(c.json);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->stageIndex, c.stageIndex);
        EXPECT_EQ(m->mapSize.x, c.width);
    }
}

TEST(MapFile, TheDeepestAndLargestMapsTheFormatAllowsAreRead) {
    MapData m;
    // The map, dictRole, m_values, the role and posGrid make five levels, the most the reader
    // accepts.
    m.AddRole({"r", {3, 4}, ROLE_TYPE::Coin, 5, 2, 0});  // the role's cell is the format's deepest value
    const std::string text = m.ToJson();
    // Leading blanks are legal JSON, so they bring the text to exactly kMaxFileBytes without
    // changing the map: a text of 300 bytes gets the limit less 300 blanks. The limit itself is
    // still allowed; the refusal table goes one byte over it.
    std::string padded = std::string(MapData::kMaxFileBytes - text.size(), ' ') + text;
    std::string error;
    const auto back = MapData::FromJson(padded, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, m);
}

TEST(MapFile, MalformedFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::string json;
        const char* reason;  // part of the error text
    };
    // Half of a valid text leaves its outer object open, which makes the cut-short case.
    const std::string stage = MapData{}.ToJson();
    // Paths start at "map" and count list entries from 0. The repeated cell is written once as 1
    // and once as 1.0, as keys are compared by value and not by spelling. An array inside
    // posGrid's x is the sixth level, one too many. The size case is kMaxFileBytes - 1 blanks plus
    // two brackets, one byte over the limit.
    const Case cases[] = {
        {"empty text", "", "parse"},
        {"not JSON", "stageIndex = 1", "parse"},
        {"cut short", stage.substr(0, stage.size() / 2), "parse"},
        {"top level array", "[1, 2]", "map must be an object"},
        {"number as text", R"({"stageIndex":"1"})", "map.stageIndex must be a number"},
        {"boolean as number", R"({"playTime":true})", "map.playTime must be a number"},
        {"null member", R"({"groundType":null})", "map.groundType must be a number"},
        {"start list not a list", R"({"listPosPlayer":{"x":1,"y":1}})", "map.listPosPlayer must be an array"},
        {"start cell not an object", R"({"listPosPlayer":[[1,1]]})",
         "map.listPosPlayer[0] must be an object"},
        {"cell coordinate as text", R"({"mapSize":{"x":"31","y":19}})", "map.mapSize.x must be a number"},
        {"dictionary as list", R"({"dictBlock":[]})", "map.dictBlock must be an object"},
        {"keys not a list", R"({"dictHideItem":{"m_keys":{},"m_values":[]}})",
         "map.dictHideItem.m_keys must be"},
        {"item value as name", R"({"dictBlock":{"m_keys":[{"x":1,"y":1}],"m_values":["WALL"]}})",
         "map.dictBlock.m_values[0] must be a number"},
        {"role key not text", R"({"dictRole":{"m_keys":[7],"m_values":[{}]}})",
         "map.dictRole.m_keys[0] must be"},
        {"role not an object", R"({"dictRole":{"m_keys":["r"],"m_values":[5]}})",
         "map.dictRole.m_values[0] must be an object"},
        {"role id not text", R"({"dictRole":{"m_keys":["r"],"m_values":[{"guidRole":5}]}})",
         "map.dictRole.m_values[0].guidRole must be a string"},
        {"repeated cell key", R"({"dictBlock":{"m_keys":[{"x":1,"y":1},{"x":1.0,"y":1}],"m_values":[0,10]}})",
         "map.dictBlock.m_keys repeats a key"},
        {"repeated role key", R"({"dictRole":{"m_keys":["r","r"],"m_values":[{},{}]}})",
         "map.dictRole.m_keys repeats a key"},
        {"member given twice", R"({"playTime":60,"playTime":120})", "\"playTime\" appears twice"},
        {"nested member given twice", R"({"mapSize":{"x":1,"x":2,"y":1}})", "\"x\" appears twice"},
        {"deeper than a role's cell", R"({"dictRole":{"m_keys":["r"],"m_values":[{"posGrid":{"x":[1]}}]}})",
         "nesting deeper than 5 levels"},
        // 255 MB for the library's own parse; refused at the sixth level here.
        {"a million open brackets", "{\"extra\":" + std::string(1'000'000, '['),
         "nesting deeper than 5 levels"},
        {"larger than a map may be", std::string(MapData::kMaxFileBytes - 1, ' ') + "{}",
         "more than the 8 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so a reason left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(MapData::FromJson(c.json, &error));
        // Only part of the message is matched, so its remaining words may change without breaking
        // the table.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace bg
