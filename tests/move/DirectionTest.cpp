// Directions on the grid: from displacements, opposites, right angles, steps and turns.
#include <gtest/gtest.h>

#include <limits>

#include "TestWorld.h"
#include "move/Direction.h"

namespace bg {
namespace {

// Equal x and y displacements have no dominant axis, so the four diagonal rows fix which one wins:
// (1, 1) and (1, -1) give RIGHT, (-1, 1) gives UP and (-1, -1) gives LEFT. Reordering the tests
// inside GetDir4 would show up here first. The direction comes from pos minus org: (5, 5) to (5,
// 1) is (0, -4), hence DOWN, and equal points give NONE.
TEST(Direction, GetDir4SettlesDiagonalsByTestOrder) {
    struct Case {
        Vector2 org, pos;
        DIR expected;
    };
    const Case cases[] = {
        {{2, 2}, {2, 2}, DIR::NONE},     {{0, 0}, {1, 1}, DIR::RIGHT},  {{0, 0}, {-1, 1}, DIR::UP},
        {{0, 0}, {-1, -1}, DIR::LEFT},   {{0, 0}, {1, -1}, DIR::RIGHT}, {{0, 0}, {0.2f, 3}, DIR::UP},
        {{0, 0}, {-3, 0.5f}, DIR::LEFT}, {{5, 5}, {5, 1}, DIR::DOWN},   {{0, 0}, {0.3f, -0.1f}, DIR::RIGHT},
        {{1, 1}, {1, 1.5f}, DIR::UP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Direction::GetDir4(c.org, c.pos), c.expected) << c.org << " -> " << c.pos;
}

// Each direction owns a sector 45 degrees wide and centred on it, so RIGHT ends at 22.5 degrees.
// The angle is taken in whole degrees: 21.8 becomes 22 and stays RIGHT, while 23.3 becomes 23 and
// is already RIGHT_UP. An angle that rounds to 360 has to count as RIGHT just as 0 does.
TEST(Direction, GetDir8BoundsSectorsAtWholeDegrees) {
    struct Case {
        Vector2 pos;
        DIR expected;
    };
    const Case cases[] = {
        {{1, 0.4f}, DIR::RIGHT},      // 21.8 degrees
        {{1, 0.43f}, DIR::RIGHT_UP},  // 23.3
        {{1, -0.1f}, DIR::RIGHT},     // 354 rounds to 360
        {{1, 1}, DIR::RIGHT_UP},     {{0, 2}, DIR::UP},    {{-1, 1}, DIR::LEFT_UP},    {{-1, 0}, DIR::LEFT},
        {{-1, -1}, DIR::LEFT_DOWN},  {{0, -1}, DIR::DOWN}, {{1, -1}, DIR::RIGHT_DOWN}, {{0, 0}, DIR::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Direction::GetDir8({0, 0}, c.pos), c.expected) << c.pos;
}

// An infinite displacement also has an infinite length, and infinity divided by infinity is NaN,
// so there is no sine to take an angle from. The result falls back to NONE and the error is
// logged.
TEST(Direction, GetDir8WithoutAnAngleLogsAndGivesNone) {
    test::LogCapture log;
    EXPECT_EQ(Direction::GetDir8({0, 0}, {0, std::numeric_limits<float>::infinity()}), DIR::NONE);
    EXPECT_TRUE(log.Contains(LogType::Error, "GetDir8 error: aSin = "));
}

// The sentinels END4 and END8 and the out-of-range value 42 are in the table because a DIR can
// hold them; they have no opposite and yield NONE.
TEST(Direction, OppositesAndRightAngles) {
    struct Case {
        DIR dir, opposite;
    };
    const Case opposites[] = {
        {DIR::UP, DIR::DOWN},
        {DIR::DOWN, DIR::UP},
        {DIR::RIGHT, DIR::LEFT},
        {DIR::LEFT, DIR::RIGHT},
        {DIR::LEFT_UP, DIR::RIGHT_DOWN},
        {DIR::RIGHT_DOWN, DIR::LEFT_UP},
        {DIR::RIGHT_UP, DIR::LEFT_DOWN},
        {DIR::LEFT_DOWN, DIR::RIGHT_UP},
        {DIR::NONE, DIR::NONE},
        {DIR::END4, DIR::NONE},
        {DIR::END8, DIR::NONE},
        {static_cast<DIR>(42), DIR::NONE},
    };
    for (const Case& c : opposites) {
        SCOPED_TRACE(EnumName(c.dir));
        EXPECT_EQ(Direction::GetOppositeDirection(c.dir), c.opposite);
        // NONE means "no opposite" here, so it must not count as a match: END4 gives NONE as its
        // opposite, yet END4 and NONE are not an opposite pair.
        EXPECT_EQ(Direction::IsOppositeDirection(c.dir, c.opposite), c.opposite != DIR::NONE);
    }
    EXPECT_FALSE(Direction::IsOppositeDirection(DIR::NONE, DIR::NONE));
    EXPECT_FALSE(Direction::IsOppositeDirection(DIR::UP, DIR::RIGHT));

    struct Pair {
        DIR a, b;
        bool vertical;
    };
    // "Vertical" means at right angles to each other, not up or down. UP with DOWN is 180 degrees
    // and UP with RIGHT_UP is 45, so both are false; LEFT_UP with RIGHT_UP is 90 and true.
    const Pair pairs[] = {
        {DIR::UP, DIR::LEFT, true},
        {DIR::RIGHT, DIR::DOWN, true},
        {DIR::UP, DIR::DOWN, false},
        {DIR::LEFT_UP, DIR::RIGHT_UP, true},
        {DIR::LEFT_DOWN, DIR::RIGHT_DOWN, true},
        {DIR::LEFT_UP, DIR::RIGHT_DOWN, false},
        {DIR::UP, DIR::RIGHT_UP, false},
        {DIR::NONE, DIR::UP, false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(Direction::IsVerticalDirection(p.a, p.b), p.vertical)
            << EnumName(p.a) << " " << EnumName(p.b);
        // The relation is symmetric, so swapping the arguments must not change the answer.
        EXPECT_EQ(Direction::IsVerticalDirection(p.b, p.a), p.vertical);
    }

    EXPECT_TRUE(Direction::IsOppositeDirection(Vector3(1, 0, 2), Vector3(-1, 0, -2)));
    // Only x is reversed here; opposite vectors need both components reversed.
    EXPECT_FALSE(Direction::IsOppositeDirection(Vector3(1, 0, 2), Vector3(-1, 0, 2)));
    EXPECT_TRUE(Direction::IsVerticalDirection(Vector3(1, 0, 0), Vector3(0, 0, 3)));
    // The dot product is 0.001 + 0.003 = 0.004, so a nearly right angle has to be refused.
    EXPECT_FALSE(Direction::IsVerticalDirection(Vector3(1, 0, 0.001f), Vector3(0.001f, 0, 3)));
}

TEST(Direction, StepsAndTurns) {
    struct Case {
        Vector2 from;
        DIR dir;
        int steps;
        Vector2 to;
    };
    // A diagonal step moves one cell on both axes: (2, 3) with two steps LEFT_DOWN ends at (0, 1).
    // A negative count walks backwards, and values without a direction stay put whatever the
    // count.
    const Case steps[] = {
        {{2, 3}, DIR::LEFT_DOWN, 2, {0, 1}}, {{2, 3}, DIR::NONE, 2, {2, 3}},
        {{2, 3}, DIR::END4, 5, {2, 3}},      {{2, 3}, DIR::END8, 5, {2, 3}},
        {{0, 0}, DIR::LEFT, 1, {-1, 0}},     {{0, 0}, DIR::RIGHT_UP, 3, {3, 3}},
        {{4, 4}, DIR::UP, -2, {4, 2}},
    };
    for (const Case& c : steps)
        EXPECT_EQ(Direction::GetNearbyPos(c.from, c.dir, c.steps), c.to)
            << EnumName(c.dir) << " x" << c.steps;

    EXPECT_EQ(Direction::GetDIRVector(DIR::RIGHT_DOWN), Vector2(1, -1));
    EXPECT_EQ(Direction::GetDIRVector(DIR::END4), Vector2(0, 0));

    // UP stands at both ends, so the four neighbouring pairs close the circle; read backwards, the
    // same pairs check the anticlockwise turn.
    const DIR clockwise[] = {DIR::UP, DIR::RIGHT, DIR::DOWN, DIR::LEFT, DIR::UP};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Direction::GetClockwiseDIR4(clockwise[i], true), clockwise[i + 1]);
        EXPECT_EQ(Direction::GetClockwiseDIR4(clockwise[i + 1], false), clockwise[i]);
    }
    EXPECT_EQ(Direction::GetClockwiseDIR4(DIR::NONE, true), DIR::NONE);
    EXPECT_EQ(Direction::GetClockwiseDIR4(DIR::END4, false), DIR::NONE);
}

}  // namespace
}  // namespace bg
