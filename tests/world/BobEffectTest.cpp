// The float of items: it moves with game time, within its amplitude, and rests while paused.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "core/GoFunc.h"
#include "engine/Time.h"
#include "world/MapItem.h"

namespace bg {
namespace {

TEST(BobEffect, FloatsWithinItsAmplitudeAndRestsWhilePaused) {
    test::TestWorld world;
    MapItem* item = GoFunc::LoadSceneObject<MapItem>("Prefab/Item_Bomb", nullptr, false);
    ASSERT_NE(item, nullptr);
    Transform* floating = item->transform().Find("Float");
    ASSERT_NE(floating, nullptr);
    const float rest = floating->localPosition().y;

    // Both extremes start at the rest height, so the limits below measure the travel up and down
    // separately.
    float low = rest, high = rest;
    for (int i = 0; i < 150; ++i) {
        world.StepFrames(1);
        low = std::min(low, floating->localPosition().y);
        high = std::max(high, floating->localPosition().y);
    }
    // A swing of 0.05 in all is enough to prove movement. The limits of 0.0501 allow 0.05 to
    // either side plus float rounding.
    EXPECT_GT(high - low, 0.05f);
    EXPECT_LE(high - rest, 0.0501f);
    EXPECT_LE(rest - low, 0.0501f);

    Time::setTimeScale(0);
    const float paused = floating->localPosition().y;
    // Frames still run here, so the stillness comes from the stopped game time and not from a lack
    // of updates.
    world.StepFrames(30);
    EXPECT_EQ(floating->localPosition().y, paused);
}

}  // namespace
}  // namespace bg
