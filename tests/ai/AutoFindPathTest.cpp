/*
 * Exercises the path follower at two levels: the static reduction of a cell list to turning
 * points, then a role walked along such paths in a headless world. The fixture spawns a role at
 * cell (1, 1) and records the follower's finish and failure callbacks, while the world records the
 * movement intents that reach the host. Tests hand over a path, step simulated time and then
 * compare callbacks, position and intents. Steps are sized from the role's speed of 2 units a
 * second, about two cells, with slack for turns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AiWorld.h"

namespace bg {
namespace {

using test::AiWorld;
using Node = AutoFindPath::Node;

// A node holds a cell and the direction to leave it by. Cells passed straight through are dropped
// and the last node has NONE: (1,1) (2,1) (3,1) (3,2) (3,3) becomes (1,1) RIGHT, (3,1) UP, (3,3)
// NONE. A cell equal to its predecessor gives no direction, so it adds no node.
TEST(AutoFindPath, TurningPoints) {
    struct Case {
        const char* name;
        std::vector<Point> path;
        std::vector<Node> nodes;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"single cell", {{2, 2}}, {{{2, 2}, DIR::NONE}}},
        {"straight", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{{1, 1}, DIR::RIGHT}, {{4, 1}, DIR::NONE}}},
        {"two turns",
         {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}},
         {{{1, 1}, DIR::RIGHT}, {{3, 1}, DIR::UP}, {{3, 3}, DIR::NONE}}},
        {"repeated cell skipped", {{1, 1}, {1, 1}, {1, 0}}, {{{1, 1}, DIR::DOWN}, {{1, 0}, DIR::NONE}}},
        {"back and forth",
         {{2, 1}, {1, 1}, {2, 1}},
         {{{2, 1}, DIR::LEFT}, {{1, 1}, DIR::RIGHT}, {{2, 1}, DIR::NONE}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoFindPath::PosList2NodeList(c.path), c.nodes) << c.name;
}

class FollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        role = world.SpawnFollower({1, 1});
        // A fatal failure here keeps the test body from running, so the tests can use role and
        // follower without null checks.
        ASSERT_TRUE(role);
        follower = role->GetComponent<AutoFindPath>();
        follower->onFinish += Delegate<void()>::Lambda([this] { ++finished; });
        follower->onFailed += Delegate<void(AutoFindPath::ERROR)>::Lambda(
            [this](AutoFindPath::ERROR e) { failures.push_back(e); });
    }
    // A tolerance is needed because the role moves in discrete steps; 0.15 is still well below the
    // distance between neighbouring cells.
    bool AtCentreOf(const Vector2& cell) const {
        return (role->transform().position() - MapUtility::Grid2World(cell)).magnitude() < 0.15f;
    }

    AiWorld world;
    Role* role = nullptr;
    AutoFindPath* follower = nullptr;
    int finished = 0;
    std::vector<AutoFindPath::ERROR> failures;
};

TEST_F(FollowerTest, FollowsTurnsAndStopsThroughTheHost) {
    ASSERT_TRUE(follower->Move({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_TRUE(follower->IsMoving());
    // Four cells at 2 units a second take about 2 s, so the path is over well before 3 s.
    world.world.Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(follower->IsMoving());
    EXPECT_FALSE(role->isMoving());
    EXPECT_TRUE(AtCentreOf({3, 3})) << role->transform().position();
    // Turns were applied on this device only; the single intent is the final stop.
    ASSERT_EQ(world.moves.size(), 1u);
    EXPECT_EQ(world.moves[0].dierction, DIR::NONE);
}

// Between paths the follower's Update sleeps; each new path wakes it, and it follows that one too.
TEST_F(FollowerTest, AnIdleFollowerSleepsUntilTheNextPath) {
    // The follower has no path yet; a few idle frames are enough for its Update to go to sleep.
    world.world.Step(0.1);
    EXPECT_TRUE(follower->isAsleep(Component::Hook::Update));
    ASSERT_TRUE(follower->Move({{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_FALSE(follower->isAsleep(Component::Hook::Update));
    world.world.Step(2);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(AtCentreOf({3, 1})) << role->transform().position();
    EXPECT_TRUE(follower->isAsleep(Component::Hook::Update));
    ASSERT_TRUE(follower->Move({{3, 1}, {3, 2}, {3, 3}}));
    world.world.Step(2);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(AtCentreOf({3, 3})) << role->transform().position();
    EXPECT_TRUE(failures.empty());
}

TEST_F(FollowerTest, MoveToPlansFromTheRolesCell) {
    EXPECT_TRUE(follower->IsCanArrivePos({4, 3}));
    // The same cell was reachable a moment ago, so this shows that each query plans against the
    // current map.
    world.map->CreateMapItem({4, 3}, MAP_ITEM::STONE);
    EXPECT_FALSE(follower->IsCanArrivePos({4, 3}));
    EXPECT_FALSE(follower->MoveTo({4, 3}));
    ASSERT_TRUE(follower->MoveTo({5, 2}));
    world.world.Step(4);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(AtCentreOf({5, 2}));
}

TEST_F(FollowerTest, NothingToFollowIsAnError) {
    // Must exist before the call to Move, or the error line would be missed.
    test::LogCapture log;
    EXPECT_FALSE(follower->Move({}));
    EXPECT_TRUE(log.Contains(LogType::Error, "AutoFindPath.Move Error: Point list is null."));
    EXPECT_FALSE(follower->IsMoving());
}

TEST_F(FollowerTest, SingleCellPathFailsOnTheFirstFrame) {
    // Move accepts the path, since it is not empty, but its one node has direction NONE and so no
    // leg to walk. The failure is therefore reported by the next frame, not by the return value.
    ASSERT_TRUE(follower->Move({{1, 1}}));
    world.world.StepFrames(1);
    EXPECT_EQ(failures, std::vector<AutoFindPath::ERROR>{AutoFindPath::ERROR::UNKNOW_ERROR});
    EXPECT_FALSE(follower->IsMoving());
}

TEST_F(FollowerTest, StoppedMidLegResumes) {
    ASSERT_TRUE(follower->Move({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    // About one of the four cells is covered, so the stop falls within the only leg.
    world.world.Step(0.5);
    role->OnStopMove();  // a stop relayed from elsewhere
    world.world.StepFrames(1);
    EXPECT_TRUE(role->isMoving());
    EXPECT_EQ(role->dir4(), DIR::RIGHT);
    world.world.Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(AtCentreOf({5, 1}));
}

TEST_F(FollowerTest, BombLaidOnThePathBlocks) {
    bool bomb = false;
    // The lambda reads the flag by reference, so setting it later makes the bomb appear at (3, 1)
    // after the walk has begun.
    world.map->SetBombQuery([&](const Vector2& cell) { return bomb && cell == Vector2(3, 1); });
    ASSERT_TRUE(follower->Move({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    // Roughly 0.4 units in, the role is still short of the cell that is about to be blocked.
    world.world.Step(0.2);
    bomb = true;
    world.world.Step(2);
    EXPECT_EQ(failures, std::vector<AutoFindPath::ERROR>{AutoFindPath::ERROR::BLOCKED});
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(follower->IsMoving());
    EXPECT_FALSE(role->isMoving());
    EXPECT_LT(role->transform().position().x, 3.0f);
}

TEST_F(FollowerTest, RoleSendsItsPlannedPathAndFollowsTheRelayedOneLocally) {
    // A reference to the live list, taken before the request so that the message is captured when
    // it arrives.
    const auto& paths = world.inbox.Capture<MsgFindPath>(MsgDefine::FindPath);
    world.map->CreateMapItem({4, 3}, MAP_ITEM::STONE);
    EXPECT_FALSE(role->MoveTo({4, 3})) << "unreachable: nothing planned";
    ASSERT_TRUE(role->MoveTo({3, 2}));
    EXPECT_FALSE(follower->IsMoving()) << "only the relayed path is followed";
    world.world.StepFrames(2);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].guidRole, "walker");
    // Three steps from (1, 1) to (3, 2) make four cells, both ends included.
    ASSERT_EQ(paths[0].listNode.size(), 4u);
    EXPECT_EQ(paths[0].listNode.front(), (Point{1, 1}));
    EXPECT_EQ(paths[0].listNode.back(), (Point{3, 2}));

    // The test plays the host here, handing the sent path back to the role.
    role->OnMoveTo(paths[0].listNode);
    ASSERT_TRUE(follower->IsMoving());
    // While following, stops and moves act on this copy at once and are not sent.
    const DIR leg = role->dir4();
    ASSERT_NE(leg, DIR::NONE);
    role->StopMove();
    EXPECT_FALSE(role->isMoving());
    role->Move(leg);
    EXPECT_EQ(role->dir4(), leg);
    world.world.StepFrames(2);
    EXPECT_TRUE(world.moves.empty());
    world.world.Step(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(AtCentreOf({3, 2})) << role->transform().position();
    ASSERT_EQ(world.moves.size(), 1u) << "the final stop is the one intent";
    EXPECT_EQ(world.moves[0].dierction, DIR::NONE);
}

}  // namespace
}  // namespace bg
