// The shipped stages: sound maps, fair starts, every enemy kind in play, attributes the editor allows.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "core/AppConst.h"
#include "engine/Enum.h"
#include "map/MapData.h"
#include "map/MapTool.h"
#include "progress/RoleAttributeMgr.h"

namespace bg {
namespace {

// Loads stage n from the default asset folder. On failure the result is empty and the reason is in
// error: "missing" when the file cannot be opened, otherwise whatever the parser reports.
std::optional<MapData> ReadStage(int n, std::string& error) {
    std::ifstream in(fmt::format("{0}/MapData/MapData_{1}.json", BLASTGRID_DEFAULT_ASSETS, n));
    if (!in) {
        error = "missing";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return MapData::FromJson(text.str(), &error);
}

// True for a cell inside the map that holds no block. The upper limits are exclusive: on a map 10
// wide, x = 9 is inside and x = 10 is not. Roles standing on the cell are not considered.
bool IsFree(const MapData& map, const Vector2& c) {
    return c.x >= 0 && c.y >= 0 && c.x < map.mapSize.x && c.y < map.mapSize.y && !map.dictBlock.contains(c);
}

// An empty string when `value` is inside the info's range (or the kind keeps it unset at 0).
std::string RangeProblem(const RoleAttributeInfo* info, float value, const char* attribute) {
    // Without a slider the value must be exactly 0, so a stray number on a kind that has no such
    // attribute is reported instead of ignored.
    if (!info)
        return value == 0 ? ""
                          : fmt::format("{0} {1} is set but not an attribute of the kind", attribute, value);
    // The ranges are written in single precision; a slack of a hundredth keeps 0.1 steps inside.
    if (value < info->minValue - 0.01f || value > info->maxValue + 0.01f)
        return fmt::format("{0} {1} is outside {2} - {3}", attribute, value, info->minValue, info->maxValue);
    return "";
}

TEST(StageFiles, EveryStageIsSoundFairAndInsideTheEditorRanges) {
    // Filled across all stages and read only after the loop, because a kind needs to appear on
    // just one of them.
    std::set<ROLE_TYPE> seen;
    for (int n = 1; n <= AppConst::MAX_STAGE; ++n) {
        SCOPED_TRACE(fmt::format("stage {0}", n));
        std::string error;
        const std::optional<MapData> map = ReadStage(n, error);
        // Fatal, since nothing below can run without a map; later stages are then not looked at.
        ASSERT_TRUE(map) << error;
        for (const MapProblem& p : FindMapProblems(*map))
            ADD_FAILURE() << p.what;
        EXPECT_GT(map->playTime, 0);
        EXPECT_LE(map->playTime, 240);

        // Without this check a stage with no start would pass the loop below unexamined.
        ASSERT_FALSE(map->listPosPlayer.empty());
        for (const Vector2& start : map->listPosPlayer) {
            // Counts the four direct neighbours. A start in a map corner has only two inside the
            // map, so both of them must be open.
            int free = 0;
            for (const Vector2 step : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)})
                free += IsFree(*map, start + step) ? 1 : 0;
            EXPECT_GE(free, 2) << "start (" << start.x << ", " << start.y << ")";
            for (const auto& [id, role] : map->dictRole) {
                // Distance in steps along the grid, not in a straight line. A role 3 across and 1
                // up is 4 away and too close; 3 across and 2 up is 5 and passes.
                const float cells = std::fabs(role.posGrid.x - start.x) + std::fabs(role.posGrid.y - start.y);
                EXPECT_GT(cells, 4) << EnumName(role.roleType) << " near start (" << start.x << ", "
                                    << start.y << ")";
            }
        }

        for (const auto& [id, role] : map->dictRole) {
            seen.insert(role.roleType);
            const auto config = RoleAttributeMgr::GetRoleAttributeConfig(role.roleType);
            // Stands in for kinds without sliders: its three entries are null, so RangeProblem
            // requires all three values to be 0.
            const RoleAttributeConfig none;
            const RoleAttributeConfig& c = config ? *config : none;
            for (const std::string& problem :
                 {RangeProblem(c.first, role.data1, "data1"), RangeProblem(c.second, role.data2, "data2"),
                  RangeProblem(c.third, role.data3, "data3")})
                EXPECT_EQ(problem, "") << EnumName(role.roleType) << " " << id;
        }
    }
    for (const ROLE_TYPE kind : EnumValues<ROLE_TYPE>()) {
        // These three are not expected on a stage, so their absence is no failure.
        if (kind == ROLE_TYPE::NONE || kind == ROLE_TYPE::Bomb || kind == ROLE_TYPE::Editor_Role) continue;
        EXPECT_TRUE(seen.contains(kind)) << EnumName(kind) << " appears on no stage";
    }
    // The exact count also catches what the loop skips: an exempt kind placed on a stage would
    // make it 49. A new enemy kind has to raise this number.
    EXPECT_EQ(seen.size(), 48u);
}

}  // namespace
}  // namespace bg
