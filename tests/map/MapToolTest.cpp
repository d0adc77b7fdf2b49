// The structural checks behind `blastgrid-tool map validate` and the summary of `map info`.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "map/MapTool.h"

namespace bg {
namespace {

// A small sound map: 5 x 4, a stone, a wall with an item, two starts and a balloon.
MapData SoundMap() {
    MapData m;
    // Valid cells run from 0 to 4 across and 0 to 3 up, so the two starts sit on the outermost
    // cells that are still allowed.
    m.mapSize = {5, 4};
    m.listPosPlayer = {{0, 3}, {4, 0}};
    // The broken cases below put a role on this stone and a start on the wall at (2, 1), and use
    // (0, 0) as a free cell. Moving contents here changes what those cases test.
    m.AddBlockItem({1, 1}, MAP_ITEM::STONE);
    m.AddBlockItem({2, 1}, MAP_ITEM::WALL);
    // Shares the wall's cell: an item under a block is no problem, unlike a start or a role there.
    m.AddHideItem({2, 1}, MAP_ITEM::ITEM_BOMB);
    m.AddRole({"r1", {3, 2}, ROLE_TYPE::Balloon});
    return m;
}

TEST(MapTool, SoundMapHasNoProblems) {
    // The baseline for the table below: as the map starts without problems, whatever is found
    // there comes from the one edit.
    EXPECT_TRUE(FindMapProblems(SoundMap()).empty());
}

TEST(MapTool, EachBrokenRuleIsReportedAtItsCell) {
    struct Case {
        const char* name;
        std::function<void(MapData&)> breakIt;
        // Empty when the problem belongs to the whole map, as with its size or play time.
        std::optional<Vector2> cell;
        const char* what;  // part of the problem text
    };
    const Case cases[] = {
        {"no cells",
         [](MapData& m) {
             m.mapSize = {0, 4};
         },
         std::nullopt, "not at least 1 x 1"},
        {"start outside",
         [](MapData& m) {
             // The first column outside: at width 5 the last valid x is 4.
             m.listPosPlayer.push_back({5, 0});
         },
         Vector2(5, 0), "start cell is outside the map"},
        {"start on a block",
         [](MapData& m) {
             m.listPosPlayer.push_back({2, 1});
         },
         Vector2(2, 1), "start cell is on a block (WALL)"},
        {"start between cells",
         [](MapData& m) {
             m.listPosPlayer.push_back({0.5f, 0});
         },
         Vector2(0.5f, 0), "not on a whole cell"},
        {"block outside",
         [](MapData& m) {
             m.AddBlockItem({-1, 2}, MAP_ITEM::STONE);
         },
         Vector2(-1, 2), "block STONE is outside the map"},
        {"item in the block layer",
         [](MapData& m) {
             m.AddBlockItem({0, 0}, MAP_ITEM::ITEM_GOLD);
         },
         Vector2(0, 0), "holds ITEM_GOLD, which is not a stone or a wall"},
        {"unnamed block",
         [](MapData& m) {
             // 7 has no name among the items, so the report gives the bare number.
             m.AddBlockItem({0, 0}, static_cast<MAP_ITEM>(7));
         },
         Vector2(0, 0), "holds 7"},
        {"item outside",
         [](MapData& m) {
             // The first row outside, as a height of 4 ends at y = 3.
             m.AddHideItem({2, 4}, MAP_ITEM::ITEM_SHOE);
         },
         Vector2(2, 4), "item ITEM_SHOE is outside the map"},
        {"block in the item layer",
         [](MapData& m) {
             m.AddHideItem({0, 0}, MAP_ITEM::WALL);
         },
         Vector2(0, 0), "holds WALL, which is not an item"},
        {"role outside",
         [](MapData& m) {
             m.AddRole({"r2", {9, 9}, ROLE_TYPE::Tiger});
         },
         Vector2(9, 9), "role \"r2\" is outside the map"},
        {"role on a block",
         [](MapData& m) {
             m.AddRole({"r2", {1, 1}, ROLE_TYPE::Tiger});
         },
         Vector2(1, 1), "role \"r2\" is on a block (STONE)"},
        {"role without a kind",
         [](MapData& m) {
             m.AddRole({"r2", {0, 0}, ROLE_TYPE::NONE});
         },
         Vector2(0, 0), "kind NONE, which cannot be placed"},
        {"editor role",
         [](MapData& m) {
             m.AddRole({"r2", {0, 0}, ROLE_TYPE::Editor_Role});
         },
         Vector2(0, 0), "kind Editor_Role"},
        {"empty identifier",
         [](MapData& m) {
             // Put straight into the dictionary because AddRole refuses an empty identifier, while
             // a map read from a file can still hold one.
             m.dictRole.emplace("", RoleData{"", {0, 0}, ROLE_TYPE::Balloon});
         },
         Vector2(0, 0), "empty identifier"},
        {"key differs from guidRole",
         [](MapData& m) {
             // AddRole takes only the role and no separate key, so a key that differs from
             // guidRole has to be entered directly.
             m.dictRole.emplace("k", RoleData{"r1", {0, 0}, ROLE_TYPE::Balloon});
         },
         Vector2(0, 0), "role \"k\" has guidRole \"r1\""},
        {"no play time", [](MapData& m) { m.playTime = 0; }, std::nullopt, "playTime 0 is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map for each case keeps the edits from adding up.
        MapData m = SoundMap();
        c.breakIt(m);
        const auto problems = FindMapProblems(m);
        // Must come before the search, whose failure message reads problems.front().
        ASSERT_FALSE(problems.empty());
        // One edit may break several rules, so the wanted text is looked for among all problems
        // and not just in the first.
        const auto hit = std::find_if(problems.begin(), problems.end(), [&](const MapProblem& p) {
            return p.what.find(c.what) != std::string::npos;
        });
        ASSERT_NE(hit, problems.end()) << problems.front().what;
        // Presence is compared first, so a cell missing on one side fails here; the values are
        // compared only when both exist.
        EXPECT_EQ(hit->cell.has_value(), c.cell.has_value());
        if (c.cell && hit->cell) {
            EXPECT_EQ(*hit->cell, *c.cell);
        }
    }
}

TEST(MapTool, InfoCountsContentsByName) {
    MapData m = SoundMap();
    // With the wall of the sound map this makes the 2 expected under WALL.
    m.AddBlockItem({3, 3}, MAP_ITEM::WALL);
    m.AddRole({"r2", {0, 0}, ROLE_TYPE::Balloon});
    m.AddRole({"r3", {4, 3}, ROLE_TYPE::Leopard});
    // Parsed before comparing, so member order and spacing of the output do not matter.
    const auto info = nlohmann::json::parse(MapInfoJson(m));
    EXPECT_EQ(info, nlohmann::json::parse(R"({
        "size": [5, 4], "groundType": 0, "playTime": 120, "stageIndex": 1,
        "starts": [[0, 3], [4, 0]],
        "blocks": {"STONE": 1, "WALL": 2}, "items": {"ITEM_BOMB": 1},
        "roles": {"Balloon": 2, "Leopard": 1}})"));
}

TEST(MapTool, ValidateExitsByTheWorstFileAndNamesEachProblem) {
    test::TempDir dir;
    const std::string good = dir.path() + "/good.json";
    const std::string bad = dir.path() + "/bad.json";
    const std::string cut = dir.path() + "/cut.json";
    MapData broken = SoundMap();
    // The cell of the stone, which gives the (1, 1) in the expected line.
    broken.listPosPlayer.push_back({1, 1});
    std::ofstream(good) << SoundMap().ToJson();
    std::ofstream(bad) << broken.ToJson();
    std::ofstream(cut) << R"({"stageIndex": 1, )";

    EXPECT_EQ(RunMapCommand({"validate", good}), 0);
    testing::internal::CaptureStdout();
    // One bad file is enough for exit code 1, and checking goes on after it: the three faulty
    // files are all reported in this one run.
    EXPECT_EQ(RunMapCommand({"validate", good, bad, cut, dir.path() + "/none.json"}), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(bad + ": (1, 1): start cell is on a block (STONE)\n"), std::string::npos) << out;
    EXPECT_NE(out.find(cut + ": is not a map: "), std::string::npos) << out;
    EXPECT_NE(out.find("none.json: cannot be read\n"), std::string::npos) << out;
    // A file without problems is not mentioned at all.
    EXPECT_EQ(out.find(good), std::string::npos) << out;

    // Reading the captured text ended the first capture, so the next command needs its own.
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunMapCommand({"info", good}), 0);
    EXPECT_EQ(nlohmann::json::parse(testing::internal::GetCapturedStdout())["size"],
              nlohmann::json::parse("[5, 4]"));

    // Wrong usage exits with 2, apart from the 1 for bad maps: validate without a file, info with
    // two files, and no command at all. The captured text is dropped, which keeps it out of the
    // test log.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMapCommand({"validate"}), 2);
    EXPECT_EQ(RunMapCommand({"info", good, bad}), 2);
    EXPECT_EQ(RunMapCommand({}), 2);
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace bg
