// Stage 1 drawn for real offscreen with the default camera: known cells show what the map holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "map/MapDataMgr.h"
#include "world/CameraFollow.h"
#include "world/StageViewer.h"

namespace bg {
namespace {

enum class Look { Ground, Stone, Wall, Other };

// By hue, so that light and shade do not matter: meadow green, blue-grey stone, warm brick.
Look Classify(const Color32& c) {
    const int r = c.r, g = c.g, b = c.b;
    if (g > r + 25 && g > b + 25) return Look::Ground;
    if (r > g + 25 && g > b) return Look::Wall;
    if (b >= r && b + 10 >= g && std::max({r, g, b}) - std::min({r, g, b}) < 60) return Look::Stone;
    return Look::Other;
}

TEST(StageScreenshot, StageOneShowsGroundStonesAndWallsWhereTheMapHasThem) {
    test::TestWorld world;
    test::OffscreenDisplay display(960, 540);
    ASSERT_TRUE(display.ok());
    StageViewer* viewer = StageViewer::Show(1);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->follow()->lookDownAngle(), 60);
    EXPECT_EQ(viewer->follow()->targetDstn(), 10);
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());

    auto map = MapDataMgr::Instance().GetStageMapData(1);
    ASSERT_TRUE(map);
    std::map<std::pair<int, int>, MAP_ITEM> cells;
    for (const auto& [pos, kind] : map->dictBlock)
        cells[{static_cast<int>(pos.x), static_cast<int>(pos.y)}] = kind;
    for (const auto& [pos, kind] : map->dictHideItem)
        cells.try_emplace({static_cast<int>(pos.x), static_cast<int>(pos.y)}, kind);
    auto at = [&](int x, int y) {
        auto it = cells.find({x, y});
        return it == cells.end() ? std::optional<MAP_ITEM>() : it->second;
    };

    const Camera* camera = Camera::main();
    std::map<Look, int> seen, right;
    for (int y = 0; y < static_cast<int>(map->mapSize.y); ++y) {
        for (int x = 0; x < static_cast<int>(map->mapSize.x); ++x) {
            const auto kind = at(x, y);
            Look expected;
            // Blocks stand on the ground about one unit tall: a point just under the top is seen
            // through the top or front face, above whatever stands in front.
            float height = 0.8f;
            if (kind && IsStoneKind(*kind)) {
                expected = Look::Stone;
            } else if (kind && IsWallKind(*kind)) {
                expected = Look::Wall;
            } else if (!kind) {
                expected = Look::Ground;
                height = 0;
            } else {
                continue;
            }
            const Vector3 s = camera->WorldToScreenPoint({x + 0.5f, height, y + 0.5f});
            if (s.x < 8 || s.y < 8 || s.x > display.width() - 8 || s.y > display.height() - 8) continue;
            // Only where nothing else stands in front of the cell.
            RaycastHit hit;
            if (!Physics::Raycast(camera->ScreenPointToRay({s.x, s.y}), hit) ||
                std::floor(hit.point.x) != x || std::floor(hit.point.z - 1e-3f) != y)
                continue;
            ++seen[expected];
            const Color32 px = display.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
            right[expected] += Classify(px) == expected;
        }
    }
    for (Look look : {Look::Ground, Look::Stone, Look::Wall}) {
        SCOPED_TRACE(static_cast<int>(look));
        EXPECT_GE(seen[look], 10);
        EXPECT_GE(right[look], seen[look] * 95 / 100);
    }
}

}  // namespace
}  // namespace bg
