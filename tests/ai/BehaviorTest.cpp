#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AiWorld.h"
#include "ai/rolebehavior/LoopSequenceDetect.h"
#include "core/BaseCode.h"
#include "engine/Random.h"
#include "world/Bomb.h"

namespace bg {
namespace {

using test::AiWorld;
using SEARCH_INFO = BaseBehavior::SEARCH_INFO;

TEST(LoopSequenceDetect, ReportsTheRepeatOfTheWholeSequence) {
    LoopSequenceDetect<char> detect;
    std::string answers;
    int length = 0;
    for (char c : std::string("ABCABC"))
        answers += detect.CheckLoop(c, length) ? 'T' : 'f';
    EXPECT_EQ(answers, "fffffT");
    EXPECT_EQ(length, 3);
}

TEST(LoopSequenceDetect, ABrokenRepeatIsRememberedAndTheBoundHolds) {
    LoopSequenceDetect<char> detect;
    std::string answers;
    // A, B, A breaks off at C: the list becomes A B A C, which repeats in full later.
    for (char c : std::string("ABACABAC"))
        answers += detect.CheckLoop(c) ? 'T' : 'f';
    EXPECT_EQ(answers, "fffffffT");

    LoopSequenceDetect<int> bounded;
    bounded.SetMaxLength(2);
    // Only the last two values are kept, so 2 3 repeating is a loop although 1 came first.
    std::string bits;
    for (int v : {1, 2, 3, 2, 3})
        bits += bounded.CheckLoop(v) ? 'T' : 'f';
    EXPECT_EQ(bits, "ffffT");
}

TEST(Wandering, ExclusionDrawLeansAboveTheExcludedValue) {
    Random::Seed(11);
    std::array<int, 5> counts{};
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i)
        ++counts.at(BaseCode::Random(1, 4, {2}));
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_NEAR(counts[3] / double(kDraws), 0.5, 0.02);
    EXPECT_NEAR(counts[1] / double(kDraws), 0.25, 0.02);
    EXPECT_NEAR(counts[4] / double(kDraws), 0.25, 0.02);
    EXPECT_EQ(BaseCode::Random(1, 4, {1, 2, 3, 4}), 0);
}

// The direction search in a dead-end corridor (x 1..3 on row 3, open only to the left at first).
TEST(Wandering, DirectionSearchInADeadEnd) {
    AiWorld world;
    world.CarveCorridor({{1, 3}, {2, 3}, {3, 3}});
    Role* role = world.SpawnBehaving("Role", "ActionBalloon", R"({"m_proChangeDir": 0})", {3, 3});
    ASSERT_TRUE(role);
    auto* behaviour = role->GetComponent<ActionBase>();
    role->OnMove(DIR::RIGHT);  // heading into the dead end
    Random::Seed(3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(behaviour->SearchNextNode(SEARCH_INFO::BLOCKED), DIR::LEFT);  // back is allowed
        EXPECT_EQ(behaviour->SearchNextNode(SEARCH_INFO::NONE), DIR::LEFT);
        EXPECT_EQ(behaviour->SearchNextNode(SEARCH_INFO::CHANGE_DIR), DIR::NONE);  // ahead blocked too
    }
    // In the middle of the corridor a change of direction keeps the way it goes.
    role->SetPosition(MapUtility::Grid2World({2, 3}));
    role->OnMove(DIR::RIGHT);
    EXPECT_EQ(behaviour->SearchNextNode(SEARCH_INFO::CHANGE_DIR), DIR::RIGHT);
}

TEST(Wandering, SurroundedRoleStopsAndRetriesEveryHalfSecond) {
    AiWorld world;
    world.CarveCorridor({{3, 3}});
    Role* role = world.SpawnBehaving("Role", "ActionBalloon", "{}", {3, 3});
    ASSERT_TRUE(role);
    world.world.Step(1.2);
    // A stop intent at once, at 0.5 s and at 1.0 s.
    ASSERT_EQ(world.moves.size(), 3u);
    for (const auto& m : world.moves)
        EXPECT_EQ(m.dierction, DIR::NONE);
}

// The direction intents and where they were made, on an open map.
std::vector<MsgRoleMove> Wander(int proChangeDir, uint64_t seed) {
    AiWorld world;
    Random::Seed(seed);
    Role* role = world.SpawnBehaving("Role", "ActionBalloon",
                                     R"({"m_proChangeDir": )" + std::to_string(proChangeDir) + "}", {4, 3});
    EXPECT_TRUE(role);
    world.world.Step(8);
    return world.moves;
}

TEST(Wandering, ChanceZeroTurnsOnlyWhenBlocked) {
    const auto moves = Wander(0, 5);
    ASSERT_GE(moves.size(), 3u);
    for (size_t i = 1; i < moves.size(); ++i) {
        // Each new direction is chosen at the edge the previous one ran into.
        const Vector2 cell = MapUtility::World2Grid(moves[i].posWorld, Vector2::zero);
        const Vector2 ahead = Direction::GetNearbyPos(cell, moves[i - 1].dierction, 1);
        EXPECT_TRUE(ahead.x < 0 || ahead.y < 0 || ahead.x > 8 || ahead.y > 6)
            << "turn " << i << " at " << cell;
    }
}

TEST(Wandering, ChanceHundredTurnsAtEveryCellCentre) {
    const auto moves = Wander(100, 5);
    // 2 units per second for 8 s: a turn at nearly every one of the 16 cells reached.
    ASSERT_GE(moves.size(), 14u);
    for (size_t i = 1; i < moves.size(); ++i) {
        const float step = (moves[i].posWorld - moves[i - 1].posWorld).magnitude();
        EXPECT_LT(step, 1.2f) << "turn " << i;
        EXPECT_NE(moves[i].dierction, moves[i - 1].dierction) << "turn " << i;
    }
}

// A closed corridor makes a role shuttle: the same turn at the same two ends over and over. The
// detector notices the repeat and forces a sideways turn at the next cell centre, which the walls
// refuse, so the role stops; without it the role shuttles on for ever.
TEST(Wandering, CircuitDetectionBreaksAShuttle) {
    for (const bool detect : {false, true}) {
        AiWorld world;
        world.CarveCorridor({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}});
        Random::Seed(8);
        const std::string fields = std::string(R"({"m_proChangeDir": 0, "m_enableOutofCycle": )") +
                                   (detect ? "true" : "false") + "}";
        ASSERT_TRUE(world.SpawnBehaving("Role", "ActionBalloon", fields, {1, 3}, detect ? "on" : "off"));
        // One fixed step per frame: the movement's blocked flag is fresh in every frame.
        world.world.Step(12, 0.02);
        size_t firstStop = world.moves.size();
        for (size_t i = 0; i < world.moves.size() && firstStop == world.moves.size(); ++i)
            if (world.moves[i].dierction == DIR::NONE) firstStop = i;
        if (!detect) {
            EXPECT_EQ(firstStop, world.moves.size()) << "never stops without detection";
            continue;
        }
        // Start, two turns at each end, then the stop one cell after the repeat completes.
        ASSERT_LT(firstStop, world.moves.size());
        EXPECT_GE(firstStop, 4u);
        const Vector2 stopCell = MapUtility::World2Grid(world.moves[firstStop].posWorld, Vector2::zero);
        EXPECT_TRUE(stopCell == Vector2(2, 3) || stopCell == Vector2(4, 3)) << stopCell;
    }
}

}  // namespace
}  // namespace bg
