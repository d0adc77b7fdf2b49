// Cells and world positions, rounding and fitting, and the constant-acceleration formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestWorld.h"
#include "move/MapUtility.h"
#include "move/MathFunc.h"
#include "move/PhysicsMath.h"

namespace bg {
namespace {

// A map size of (0, 0) means no clamping, so cells may be negative or lie off the map. World x and
// z become the cell's x and y; the height is ignored.
TEST(MapUtility, WorldToGridTruncatesAndClampsWhenGivenASize) {
    struct Case {
        Vector3 world;
        Vector2 mapSize;
        Vector2 cell;
    };
    // Negative coordinates are truncated towards zero and then lowered by one: -0.5 gives -1 and
    // -1.0 gives -2, while -0.0 is not below zero and stays 0. Clamping comes last: (12.3, -4)
    // becomes (12, -5) and then (9, 0) on a 10 by 8 map. The 1e30 row lies far outside the range
    // of int, so the truncation must not pass through one.
    const Case cases[] = {
        {{3.7f, 0, 2.2f}, {0, 0}, {3, 2}},
        {{-0.5f, 0, 0.5f}, {0, 0}, {-1, 0}},
        {{-1.0f, 5, -0.0f}, {0, 0}, {-2, 0}},  // a whole negative coordinate steps one further
        {{12.3f, 0, -4}, {10, 8}, {9, 0}},
        {{10, 0, 8}, {10, 8}, {9, 7}},
        {{9.99f, 0, 7.99f}, {10, 8}, {9, 7}},
        {{0, 0, 0}, {10, 8}, {0, 0}},
        {{1e30f, 0, -1e30f}, {0, 0}, {1e30f, -1e30f - 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapUtility::World2Grid(c.world, c.mapSize), c.cell) << c.world << " in " << c.mapSize;
}

// GetRightWorldPos snaps to the centre of the containing cell and drops the height. With a size it
// clamps too: (-7, 30) on a 5 by 5 map becomes cell (0, 4), centre (0.5, 4.5).
TEST(MapUtility, CellCentres) {
    EXPECT_EQ(MapUtility::Grid2World({0, 0}), Vector3(0.5f, 0, 0.5f));
    EXPECT_EQ(MapUtility::Grid2World({4, -2}), Vector3(4.5f, 0, -1.5f));
    EXPECT_EQ(MapUtility::GetRightWorldPos({3.9f, 2, 1.1f}, {0, 0}), Vector3(3.5f, 0, 1.5f));
    EXPECT_EQ(MapUtility::GetRightWorldPos({-7, 0, 30}, {5, 5}), Vector3(0.5f, 0, 4.5f));
}

TEST(MathFunc, DiscreteApproximationRoundsHalvesUp) {
    struct Case {
        int value, interval, expected;
    };
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // 337 / 45 is about 7.49, so it rounds down to 7 * 45 = 315. An interval of 0 returns the
    // value unchanged, which avoids dividing by zero. The minimum divided by -1 does not fit an
    // int, nor does 2147483648, the multiple of 2 just above the maximum.
    const Case cases[] = {
        {22, 45, 0},  {23, 45, 45}, {7, 0, 7},        {359, 45, 360},  {337, 45, 315},
        {90, 45, 90}, {-22, 45, 0}, {kMin, -1, kMin}, {kMax, 2, kMax},  // no overflow on the way
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathFunc::GetDiscreteApproximation(c.value, c.interval), c.expected)
            << c.value << " by " << c.interval;
}

// The smaller of the two axis ratios scales both sides: a (40, 10) item in a (100, 50) box has
// ratios 2.5 and 5, so it becomes (100, 25).
TEST(MathFunc, ScaleSizeKeepsTheItemsAspect) {
    EXPECT_EQ(MathFunc::CalcScaleSize({100, 50}, {20, 20}), Vector2(50, 50));
    EXPECT_EQ(MathFunc::CalcScaleSize({100, 50}, {40, 10}), Vector2(100, 25));
    EXPECT_EQ(MathFunc::CalcScaleSize({30, 90}, {1, 2}), Vector2(30, 60));
}

// The values check each other: 2 * 3 + 4 * 9 / 2 = 24, and solving that for the initial speed
// gives 2 back. Stopping from speed 6 at -2 takes 36 / 4 = 9. CalcAcceBYMaxDstn returns the
// deceleration as a positive 2.
TEST(PhysicsMath, AccelerationFormulas) {
    EXPECT_FLOAT_EQ(PhysicsMath::CalcAcceDstn(2, 4, 3), 24);
    EXPECT_FLOAT_EQ(PhysicsMath::CalcAcceInitialSpeed(4, 3, 24), 2);
    EXPECT_FLOAT_EQ(PhysicsMath::CalcMaxDstnBYAcce(6, -2), 9);
    EXPECT_FLOAT_EQ(PhysicsMath::CalcMaxDstnBYAcce(-6, 2), -9);
    EXPECT_FLOAT_EQ(PhysicsMath::CalcSpeedBYAcceDstn(-2, 9), 6);
    EXPECT_FLOAT_EQ(PhysicsMath::CalcAcceBYMaxDstn(6, 9), 2);
    // Never slowing down: no stopping distance.
    for (const auto& [v, a] : {std::pair{0.0f, -1.0f}, {3.0f, 1.0f}, {-3.0f, -1.0f}, {3.0f, 0.0f}})
        EXPECT_EQ(PhysicsMath::CalcMaxDstnBYAcce(v, a), 0) << v << " " << a;
}

// The last argument is the horizontal distance covered, not a time: 2 at horizontal speed 4 takes
// 0.5, so the rise is 3 - 1.25 and the vertical speed 6 - 5 = 1. The apex is relative to the
// start, and is zero when the flight starts downwards or there is no gravity.
TEST(PhysicsMath, ParabolaPointsSpeedAndApex) {
    const Vector2 start(1, 2), speed(4, 6);
    const float g = -10;
    EXPECT_EQ(PhysicsMath::CalcParabolaPos(start, speed, g, 0), start);
    EXPECT_EQ(PhysicsMath::CalcParabolaPos(start, speed, g, 2), Vector2(3, 2 + 3 - 1.25f));
    EXPECT_EQ(PhysicsMath::CalcParabolaSpeed(start, speed, g, 2), Vector2(4, 1));
    EXPECT_EQ(PhysicsMath::CalcParabolaHighestPos(speed, g), Vector2(2.4f, 1.8f));
    EXPECT_EQ(PhysicsMath::CalcParabolaHighestPos({4, -6}, g), Vector2(0, 0));
    EXPECT_EQ(PhysicsMath::CalcParabolaHighestPos({4, 6}, 0), Vector2(0, 0));
}

// Each call would divide by zero: a zero distance, a zero time, or a horizontal speed of 0 that
// never covers the distance.
TEST(PhysicsMath, DegenerateInputsGiveFiniteResults) {
    test::LogCapture log;
    EXPECT_EQ(PhysicsMath::CalcAcceBYMaxDstn(3, 0), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "CommonMath.CalcAcceByMaxDistance error: distance is 0!"));
    EXPECT_EQ(PhysicsMath::CalcAcceInitialSpeed(1, 0, 5), 0);
    EXPECT_EQ(PhysicsMath::CalcParabolaPos({1, 2}, {0, 3}, -10, 2), Vector2(1, 2));
    EXPECT_EQ(PhysicsMath::CalcParabolaSpeed({1, 2}, {0, 3}, -10, 2), Vector2(0, 3));
}

}  // namespace
}  // namespace bg
