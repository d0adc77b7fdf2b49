/*
 * Drives the movement components through timed steps of a small grid world and compares position,
 * velocity, facing and the moving and blocked states. Most tests build a MoveWorld, fill some
 * cells, spawn a role and give an intent with Move; the following world step carries it out,
 * asking TestRole whether it is alive and which cells stop it. Cell contents and role settings
 * therefore have to be in place before the step that depends on them. A refused movement ends with
 * isMoving false and isBlocked true, except that a PlayerMove pushed straight into a wall stays
 * moving at zero velocity.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestRole.h"
#include "core/AppConst.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "move/EditorRoleMove.h"
#include "move/Move4Direction2D.h"
#include "move/NormalMove.h"
#include "move/PlayerMove.h"

namespace bg {
namespace {

using test::MoveWorld;
using test::TestRole;

// Bit flags, combined with OR below so that one role can hold several passes at once.
constexpr int32_t W = AppConst::IGNORE_WALL, S = AppConst::IGNORE_STONE, B = AppConst::IGNORE_BOMB;

// Runs nine kinds of content against five sets of passes. The second wall and stone kinds show
// that a pass covers more than the first kind in its group, while a machine and the edge of the
// map stop even a role holding all three passes.
TEST(BlockedCellTest, EachContentBlocksUnlessTheRoleHoldsTheMatchingPass) {
    enum class Content { Free, Item, Wall, Wall5, Stone, Stone3, Bomb, Machine, Outside };
    struct Case {
        const char* name;
        Content content;
        // Whether the role gets through with no flags, IGNORE_WALL, IGNORE_STONE, IGNORE_BOMB, all.
        bool passes[5];
    };
    // The order must match the columns of passes, since both are indexed by f.
    const int32_t flags[5] = {0, W, S, B, W | S | B};
    const Case cases[] = {
        {"free", Content::Free, {true, true, true, true, true}},
        {"item on the ground", Content::Item, {true, true, true, true, true}},
        {"wall", Content::Wall, {false, true, false, false, true}},
        {"last wall kind", Content::Wall5, {false, true, false, false, true}},
        {"stone", Content::Stone, {false, false, true, false, true}},
        {"another stone kind", Content::Stone3, {false, false, true, false, true}},
        {"bomb", Content::Bomb, {false, false, false, true, true}},
        {"machine", Content::Machine, {false, false, false, false, false}},
        {"edge of the map", Content::Outside, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int f = 0; f < 5; ++f) {
            // A fresh world for each combination keeps cell contents and bombs from leaking into
            // the next one.
            MoveWorld w;
            // The role walks right from (1, 2) into (2, 2); off the map it walks left from (0, 2).
            const Vector2 start = c.content == Content::Outside ? Vector2(0, 2) : Vector2(1, 2);
            const Vector2 next(2, 2);
            switch (c.content) {
                // Nothing needs placing for these two: the free cell is empty already, and the
                // edge case walks left out of column 0 towards (-1, 2).
                case Content::Free:
                case Content::Outside:
                    break;
                case Content::Item:
                    w.Put(next, MAP_ITEM::ITEM_SHOE);
                    break;
                case Content::Wall:
                    w.Put(next, MAP_ITEM::WALL);
                    break;
                case Content::Wall5:
                    w.Put(next, MAP_ITEM::WALL5);
                    break;
                case Content::Stone:
                    w.Put(next, MAP_ITEM::STONE);
                    break;
                case Content::Stone3:
                    w.Put(next, MAP_ITEM::STONE3);
                    break;
                case Content::Bomb:
                    // Bombs are not map items; the map asks for them through the query that
                    // MoveWorld installs, which reads this set.
                    w.bombs.insert(next);
                    break;
                case Content::Machine:
                    w.PutBlocker(next);
                    break;
            }
            TestRole* role = nullptr;
            auto* move = w.Spawn<NormalMove>(start, &role);
            // Set before the first step, because the role passes its flags along each time it is
            // asked about a cell.
            role->ignore = flags[f];
            move->Move(c.content == Content::Outside ? DIR::LEFT : DIR::RIGHT);
            // At the default speed of 1 this carries the role from x 1.5 to 2.5, the centre of the
            // next cell.
            w.world.Step(1.0);
            const std::string where = std::string(c.name) + ", flags " + std::to_string(flags[f]);
            if (c.passes[f]) {
                EXPECT_TRUE(move->isMoving()) << where;
                EXPECT_EQ(role->posGrid(), next) << where;
            } else {
                // A refused role must also still be in its start cell, so stopping only after
                // entering the blocked cell would fail.
                EXPECT_FALSE(move->isMoving()) << where;
                EXPECT_TRUE(move->isBlocked()) << where;
                EXPECT_EQ(role->posGrid(), start) << where;
            }
        }
    }
}

// Standing in a blocked cell must not trap the role, or nobody could leave a bomb just laid. The
// neighbour is still checked from the start: the front edge is at 2.5 - 0.1 = 2.4, well inside the
// bomb's cell, yet the wall to the left refuses the move at once and the position does not change.
TEST(NormalMoveTest, ARoleOnItsOwnBombWalksOutButNotIntoABlockedNeighbour) {
    MoveWorld w;
    w.bombs.insert({2, 2});
    w.Put({1, 2}, MAP_ITEM::WALL);
    TestRole* role = nullptr;
    auto* move = w.Spawn<NormalMove>({2, 2}, &role);
    role->size = {0.2f, 0.2f, 0.2f};  // small enough that its front edge starts inside the bomb's cell

    move->Move(DIR::LEFT);
    w.world.Step(0.1);
    EXPECT_FALSE(move->isMoving());
    EXPECT_TRUE(move->isBlocked());
    EXPECT_EQ(role->transform().position(), Vector3(2.5f, 0, 2.5f));

    move->Move(DIR::RIGHT);
    w.world.Step(1.0);
    EXPECT_TRUE(move->isMoving());
    EXPECT_FALSE(move->isBlocked());
    EXPECT_EQ(role->posGrid(), Vector2(3, 2));
    EXPECT_EQ(move->GetComponent<Rigidbody>()->velocity(), Vector3(1, 0, 0));

    // Once off it, the bomb blocks like any other.
    move->Move(DIR::LEFT);
    // The role is now at about x 3.5, so the bomb's cell is an ordinary blocked neighbour.
    w.world.Step(1.0);
    EXPECT_FALSE(move->isMoving());
    EXPECT_EQ(role->posGrid(), Vector2(3, 2));
}

// Move sets the direction at once, before any step, and StopMove clears the velocity just as
// directly. UP is world +z: speed 2 for 0.5 s takes z from 1.5 to 2.5.
TEST(NormalMoveTest, MovesAtItsSpeedAndStopsWithAStopIntent) {
    MoveWorld w;
    auto* move = w.Spawn<NormalMove>({1, 1});
    auto* body = move->GetComponent<Rigidbody>();
    move->setMoveSpeed(2);
    move->Move(DIR::UP);
    EXPECT_EQ(move->direction(), Vector2(0, 1));
    EXPECT_EQ(move->dir4(), DIR::UP);
    w.world.Step(0.5, 0.02);
    EXPECT_EQ(body->position(), Vector3(1.5f, 0, 2.5f));
    move->StopMove();
    EXPECT_FALSE(move->isMoving());
    EXPECT_EQ(body->velocity(), Vector3::zero);
    w.world.Step(0.5);
    EXPECT_EQ(body->position(), Vector3(1.5f, 0, 2.5f));
}

// Built by hand because Spawn would add a Rigidbody. Move must tolerate its absence, and the
// intent must not leave the component reporting movement.
TEST(NormalMoveTest, WithoutABodyNothingMoves) {
    test::TestWorld world;
    auto* go = SceneObject::Create("NoBody");
    go->AddComponent<TestRole>();
    auto* move = go->AddComponent<NormalMove>();
    move->Move(DIR::RIGHT);
    world.Step(0.2);
    EXPECT_FALSE(move->isMoving());
    EXPECT_EQ(go->transform().position(), Vector3::zero);
}

// The role's edge is 0.4 from its centre, so it starts 0.1 away from the cell border and reaches
// it well within the first half second. The second stone of each pair fills the diagonal cell, so
// the blocked axis stays blocked as the role slides past the corner.
TEST(PlayerMoveTest, SlidesAlongTheFreeAxisWhenPushingDiagonallyIntoAWall) {
    struct Case {
        const char* name;
        Vector2 walls[2];
        Vector3 slide;  // the velocity once the wall is reached
    };
    const Case cases[] = {
        {"wall above: slide along x", {{2, 3}, {3, 3}}, {1, 0, 0}},
        {"wall to the right: slide along z", {{3, 2}, {3, 3}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        MoveWorld w;
        for (const Vector2& wall : c.walls)
            w.Put(wall, MAP_ITEM::STONE);
        auto* move = w.Spawn<PlayerMove>({2, 2});
        auto* body = move->GetComponent<Rigidbody>();
        move->Move(Vector2(1, 1));
        w.world.Step(0.5);
        EXPECT_TRUE(move->isMoving()) << c.name;
        EXPECT_FALSE(move->isBlocked()) << c.name;
        // The slide runs at the full speed of 1, not at the 0.71 that a diagonal gives to each
        // axis.
        EXPECT_EQ(body->velocity(), c.slide) << c.name;
        // Full speed along the free axis, none into the wall.
        const Vector3 before = body->position();
        // Measured from the position after contact, so the diagonal approach does not count
        // towards the distance.
        w.world.Step(0.2, 0.02);
        EXPECT_EQ(body->position() - before, c.slide * 0.2f) << c.name;
    }
}

// Unlike NormalMove, a player's movement survives a wall straight ahead: the velocity drops to
// zero, but the intent and direction stay. The second step checks that the role does not creep or
// jitter against the wall.
TEST(PlayerMoveTest, PushingStraightIntoAWallStandsStillAndKeepsMoving) {
    MoveWorld w;
    w.Put({2, 3}, MAP_ITEM::WALL);
    auto* move = w.Spawn<PlayerMove>({2, 2});
    auto* body = move->GetComponent<Rigidbody>();
    move->Move(Vector2(0, 1));
    w.world.Step(0.5);
    const Vector3 against = body->position();
    EXPECT_LT(against.z, 3.0f);
    w.world.Step(0.5);
    EXPECT_EQ(body->position(), against);
    EXPECT_EQ(body->velocity(), Vector3::zero);
    EXPECT_TRUE(move->isMoving());
    EXPECT_FALSE(move->isBlocked());
    EXPECT_EQ(move->direction(), Vector2(0, 1));
}

// With both neighbours and the diagonal cell filled, neither axis is left to slide along, so the
// movement ends as blocked, unlike a straight push.
TEST(PlayerMoveTest, DiagonalIntoACornerStopsBlocked) {
    MoveWorld w;
    for (const Vector2 wall : {Vector2(2, 3), Vector2(3, 2), Vector2(3, 3)})
        w.Put(wall, MAP_ITEM::WALL);
    auto* move = w.Spawn<PlayerMove>({2, 2});
    move->Move(Vector2(1, 1));
    w.world.Step(1.0);
    EXPECT_FALSE(move->isMoving());
    EXPECT_TRUE(move->isBlocked());
}

// The same layout in which NormalMove refuses at once. PlayerMove looks at where its edge is, so
// it may walk within the bomb's cell until that edge, 0.1 ahead of the centre, would enter the
// wall's cell.
TEST(PlayerMoveTest, FacesTheStickAtOnceAndMovesInsideABlockedCell) {
    MoveWorld w;
    w.bombs.insert({2, 2});
    w.Put({1, 2}, MAP_ITEM::WALL);
    TestRole* role = nullptr;
    auto* move = w.Spawn<PlayerMove>({2, 2}, &role);
    role->size = {0.2f, 0.2f, 0.2f};
    auto* body = move->GetComponent<Rigidbody>();
    move->Move(Vector2(-1, 0));
    // Checked before any step: Move itself turns the body. The stick's x is world x.
    EXPECT_EQ(body->rotation() * Vector3::forward, Vector3(-1, 0, 0));
    // Within the bomb's cell it may go towards the wall, until its reach leaves the cell.
    w.world.Step(0.2, 0.02);
    EXPECT_TRUE(move->isMoving());
    EXPECT_EQ(body->position(), Vector3(2.3f, 0, 2.5f));
    w.world.Step(1.0);
    EXPECT_FALSE(move->isMoving());
    EXPECT_TRUE(move->isBlocked());
    EXPECT_EQ(role->posGrid(), Vector2(2, 2));
    // At 2.2 it would not have gone on after the first 0.2 s; it has to get closer to the wall
    // while its centre stays in cell 2.
    EXPECT_LT(body->position().x, 2.2f);
}

TEST(MoveTest, ADeadRoleStopsAtTheNextStep) {
    for (bool player : {false, true}) {
        MoveWorld w;
        TestRole* role = nullptr;
        // The two movers are unrelated types to the conditional operator, so both are cast to
        // their common base.
        AbstractMove* move = player ? static_cast<AbstractMove*>(w.Spawn<PlayerMove>({1, 1}, &role))
                                    : static_cast<AbstractMove*>(w.Spawn<NormalMove>({1, 1}, &role));
        move->Move(DIR::RIGHT);
        w.world.Step(0.1);
        // Proves the role was moving beforehand; otherwise the checks after its death could pass
        // without anything having stopped.
        ASSERT_TRUE(move->isMoving()) << (player ? "player" : "normal");
        // A plain field that notifies nobody, so the movement has to ask the role again while it
        // runs.
        role->alive = false;
        w.world.StepFrames(2);
        EXPECT_FALSE(move->isMoving()) << (player ? "player" : "normal");
        EXPECT_EQ(move->GetComponent<Rigidbody>()->velocity(), Vector3::zero);
        // A destroyed role refuses just as well.
        role->alive = true;
        move->Move(DIR::RIGHT);
        // Only the role component goes; the mover and the body remain. The role was set alive
        // again first, so this stop comes from its absence and not from the flag.
        w.world.engine().DestroyImmediate(role);
        w.world.StepFrames(2);
        EXPECT_FALSE(move->isMoving()) << (player ? "player" : "normal");
    }
}

// An empty intent is not a stop; that is what StopMove is for. It is tried both at rest, where it
// must not start anything, and while moving right, where the direction must stay (1, 0).
TEST(MoveTest, NoneAndTheZeroVectorLeaveTheMovementUnchanged) {
    for (int kind = 0; kind < 3; ++kind) {
        MoveWorld w;
        AbstractMove* move = nullptr;
        if (kind == 0) move = w.Spawn<NormalMove>({1, 1});
        if (kind == 1) move = w.Spawn<PlayerMove>({1, 1});
        if (kind == 2) move = w.Spawn<Move4Direction2D>({1, 1});
        EXPECT_FALSE(move->isMoving()) << kind;
        move->Move(DIR::NONE);
        move->Move(Vector2::zero);
        EXPECT_FALSE(move->isMoving()) << kind;
        move->Move(DIR::RIGHT);
        move->Move(DIR::NONE);
        move->Move(Vector2::zero);
        EXPECT_TRUE(move->isMoving()) << kind;
        EXPECT_EQ(move->direction(), Vector2(1, 0)) << kind;
    }
}

// The initial facing is +z, 90 degrees away from right. A turn time of 0.01 is short enough to
// snap inside Move, whereas the default one has not begun turning by then, is partway after 0.1 s
// and is done by 0.24 s.
TEST(Move4DirectionTest, FacingSnapsForShortTurnTimesAndTurnsOverTheTurnTime) {
    MoveWorld w;
    auto* snap = w.Spawn<NormalMove>({1, 1});
    auto* turn = w.Spawn<NormalMove>({1, 3});
    snap->setTurnBackTime(0.01f);
    const Quaternion right = Quaternion::LookRotation(Vector3::right);
    auto angle = [&](NormalMove* m) { return Quaternion::Angle(m->transform().rotation(), right); };

    snap->Move(DIR::RIGHT);
    turn->Move(DIR::RIGHT);
    EXPECT_NEAR(angle(snap), 0, 0.2);
    EXPECT_NEAR(angle(turn), 90, 0.2);
    w.world.Step(0.1, 0.02);
    EXPECT_GT(angle(turn), 20);
    EXPECT_LT(angle(turn), 70);
    w.world.Step(0.14, 0.02);
    EXPECT_NEAR(angle(turn), 0, 0.2);

    // A turn keeps going after a stop, and turning back starts from where the facing is now.
    turn->Move(DIR::DOWN);
    // If stopping also cancelled the turn, the facing would stay right, 90 degrees away from the
    // expected one.
    turn->StopMove();
    w.world.Step(0.3, 0.02);
    EXPECT_NEAR(Quaternion::Angle(turn->transform().rotation(), Quaternion::LookRotation(Vector3::back)), 0,
                0.2);
}

TEST(Move4DirectionTest, DisabledTurnsKeepTheFacing) {
    MoveWorld w;
    auto* move = w.Spawn<NormalMove>({1, 1});
    move->EnableRotate(false);
    move->Move(DIR::LEFT);
    w.world.Step(0.5);
    EXPECT_EQ(move->transform().rotation(), Quaternion::identity);
    EXPECT_TRUE(move->isMoving());
}

// The map has columns 0 to 3, so the role crosses the stone and the bomb and is stopped only on
// leaving column 3.
TEST(EditorRoleMoveTest, GoesThroughEverythingButTheEdgeOfTheMap) {
    MoveWorld w(4, 3);
    w.Put({2, 1}, MAP_ITEM::STONE);
    w.bombs.insert({3, 1});
    TestRole* role = nullptr;
    auto* move = w.Spawn<EditorRoleMove>({1, 1}, &role);
    role->alive = false;  // the editor's role is never killed; its movement does not ask
    move->Move(DIR::RIGHT);
    w.world.Step(3.0);
    EXPECT_FALSE(move->isMoving());
    EXPECT_TRUE(move->isBlocked());
    EXPECT_EQ(role->posGrid(), Vector2(3, 1));
    EXPECT_TRUE(move->IsGridBlocked({4, 1}));
    EXPECT_TRUE(move->IsPosBlocked({-0.5f, 0, 1.5f}));
    // EditorRoleMove answers this itself: the role, holding no passes, would call the stone's cell
    // blocked.
    EXPECT_FALSE(move->IsGridBlocked({2, 1}));
}

// Needs neither role nor body: it moves the transform itself, and UP is world +y instead of +z.
// The stick (0.2, 0.9) snaps to UP, so x stays 0 and one second at 0.75 gives (0, 0.75, 0).
TEST(Move4Direction2DTest, MovesInTheSpritePlaneEachFrameWhileTimeRuns) {
    test::TestWorld world;
    auto* go = SceneObject::Create("Sprite");
    auto* move = go->AddComponent<Move4Direction2D>();
    EXPECT_FLOAT_EQ(move->moveSpeed(), 0.75f);
    move->Move(Vector2(0.2f, 0.9f));
    EXPECT_EQ(move->dir4(), DIR::UP);
    world.Step(1.0);
    EXPECT_EQ(go->transform().position(), Vector3(0, 0.75f, 0));
    // Slow enough to count as paused: even the scaled distance of about 0.004 must not be covered.
    Time::setTimeScale(0.005f);
    world.Step(1.0);
    EXPECT_EQ(go->transform().position(), Vector3(0, 0.75f, 0));
    // The scale is static state, so it has to be restored before the next movement can run.
    Time::setTimeScale(1);
    move->Move(DIR::LEFT);
    world.Step(1.0);
    EXPECT_EQ(go->transform().position(), Vector3(-0.75f, 0.75f, 0));
    EXPECT_FALSE(move->isBlocked());
    move->StopMove();
    world.Step(1.0);
    EXPECT_EQ(go->transform().position(), Vector3(-0.75f, 0.75f, 0));
}

// The template's keys are the field names with their m_ prefix; the values must reach the
// component that Instantiate creates.
TEST(MoveTest, TemplatesSetTheSpeedAndTurnTime) {
    test::TestWorld world;
    auto tmpl = Template::Parse(R"({"name": "Balloon", "components": [{"type": "Rigidbody"},
        {"type": "NormalMove", "m_moveSpeed": 1.5, "m_turnBackTime": 0.3, "m_bEnableRotate": false}]})",
                                "test");
    ASSERT_TRUE(tmpl);
    auto* move = Instantiate(*tmpl)->GetComponent<NormalMove>();
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->moveSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(move->turnBackTime(), 0.3f);
}

}  // namespace
}  // namespace bg
