// The attack registry: who fire hurts, who is credited, when fire expires, and balloon touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"
#include "server/AttackMgr.h"

namespace bg {
namespace {

// Drives the static AttackMgr registry, which holds two kinds of entries: fire on grid cells and
// balloons at ground positions. Fire is added with a team and an owner, asked about by cell, and
// dropped by ProcessTimeoutAttackInfo once game time has moved on far enough. Balloons are updated
// under their guid and found by distance, the earliest registered one winning. One test compares
// the touch query with a plain search through a list. As the registry is shared by the whole
// process, the fixture clears it after each test.
class AttackRegistry : public ::testing::Test {
protected:
    // Lifts the limit on a single frame's step to a second, so that frames of 0.7 and 0.8 seconds
    // below advance game time in full.
    AttackRegistry() { Time::setMaximumDeltaTime(1.0f); }
    ~AttackRegistry() override { AttackMgr::Reset(); }

    test::TestWorld world;
};

TEST_F(AttackRegistry, FireHurtsOtherTeamsOnly) {
    AttackMgr::AddExplodePos({2, 2}, TEAM::TEAM1, "p1", DIR::UP);
    // Fire of team NONE hurts a player of TEAM2, since the teams differ, yet IsExplodePos does not
    // report it.
    AttackMgr::AddExplodePos({3, 2}, TEAM::NONE, "nobody", DIR::NONE);
    struct Case {
        const char* what;
        Vector2 cell;
        TEAM roleTeam;  // NONE: IsExplodePos
        bool hit;
    };
    const Case cases[] = {
        {"own team", {2, 2}, TEAM::TEAM1, false},
        {"other team", {2, 2}, TEAM::NEUTRAL, true},
        {"any fire", {2, 2}, TEAM::NONE, true},
        {"fire of team NONE, any fire", {3, 2}, TEAM::NONE, false},
        {"fire of team NONE, a team", {3, 2}, TEAM::TEAM2, true},
        {"cell without fire", {4, 2}, TEAM::NEUTRAL, false},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a miss leaves the caller's string alone.
        std::string attacker = "untouched";
        const bool hit = c.roleTeam == TEAM::NONE
                             ? AttackMgr::IsExplodePos(c.cell, attacker)
                             : AttackMgr::IsEnemyExplodePos(c.cell, c.roleTeam, attacker);
        EXPECT_EQ(hit, c.hit) << c.what;
        if (!hit) {
            EXPECT_EQ(attacker, "untouched") << c.what;
        }
    }
    std::string attacker;
    ASSERT_TRUE(AttackMgr::IsEnemyExplodePos({2, 2}, TEAM::NEUTRAL, attacker));
    EXPECT_EQ(attacker, "p1");
    // The whole map at once: the cells any fire is on, and none of team NONE's alone.
    AttackMgr::AddExplodePos({3, 2}, TEAM::TEAM2, "p2", DIR::UP);
    AttackMgr::AddExplodePos({5, 1}, TEAM::NONE, "nobody", DIR::NONE);
    const std::vector<Vector2> cells = AttackMgr::ExplodeCells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells[0] == Vector2(2, 2));
    EXPECT_TRUE(cells[1] == Vector2(3, 2));
}

TEST_F(AttackRegistry, CreditsTheFirstEntryOfAnotherOwner) {
    const Vector2 cell{1, 1};
    AttackMgr::AddExplodePos(cell, TEAM::NEUTRAL, "machine", DIR::LEFT);
    AttackMgr::AddExplodePos(cell, TEAM::TEAM1, "player", DIR::UP);
    AttackMgr::AddExplodePos(cell, TEAM::TEAM2, "other", DIR::DOWN);

    // The entries are searched in the order they were added and the asker's own are skipped. Asked
    // by "machine" the answer is "player", the second entry; asked by "player" it is "machine",
    // the first.
    auto other = AttackMgr::GetOthersExplodeInfo(cell, "machine");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->guidOwner, "player");
    EXPECT_EQ(other->team, TEAM::TEAM1);
    EXPECT_EQ(other->dir, DIR::UP);
    EXPECT_EQ(AttackMgr::GetOthersExplodeInfo(cell, "player")->guidOwner, "machine");
    EXPECT_FALSE(AttackMgr::GetOthersExplodeInfo({5, 5}, "machine"));

    EXPECT_TRUE(AttackMgr::IsExistExplode(cell, "other"));
    EXPECT_FALSE(AttackMgr::IsExistExplode(cell, "stranger"));
    std::string attacker;
    // Here the choice goes by team: machine's NEUTRAL entry is passed over and player's TEAM1
    // entry is the first enemy one.
    ASSERT_TRUE(AttackMgr::IsEnemyExplodePos(cell, TEAM::NEUTRAL, attacker));
    EXPECT_EQ(attacker, "player");
}

TEST_F(AttackRegistry, FireExpiresOnTheFirstFrameAfterItsTime) {
    // 0.125 is a power of two, so 80 steps add up to 10.0 without rounding and the exact
    // comparison below holds.
    world.StepFrames(80, 0.125);  // game time 10.0 exactly
    ASSERT_EQ(Time::time(), 10.0);
    const Vector2 cell{4, 4};
    AttackMgr::AddExplodePos(cell, TEAM::TEAM1, "p1", DIR::NONE);
    std::string attacker;

    // p1's fire is now 0.7 seconds old and still stands; a single further frame ends it.
    world.StepFrames(1, 0.7);  // 10.7
    AttackMgr::ProcessTimeoutAttackInfo();
    EXPECT_TRUE(AttackMgr::IsExistExplode(cell, "p1"));
    // Put on the same cell 0.7 seconds later, to show that each entry runs out by its own age and
    // does not take the cell's other fire with it.
    AttackMgr::AddExplodePos(cell, TEAM::TEAM2, "p2", DIR::NONE);

    world.StepFrames(1);
    AttackMgr::ProcessTimeoutAttackInfo();
    EXPECT_FALSE(AttackMgr::IsExistExplode(cell, "p1"));
    EXPECT_TRUE(AttackMgr::IsExistExplode(cell, "p2"));

    world.Step(0.8);
    AttackMgr::ProcessTimeoutAttackInfo();
    EXPECT_FALSE(AttackMgr::IsExplodePos(cell, attacker));
    // No owner has an empty guid, so nothing is skipped as the asker's own, and a false answer
    // means the cell has no entry left.
    EXPECT_FALSE(AttackMgr::GetOthersExplodeInfo(cell, ""));
}

TEST_F(AttackRegistry, FireStandsStillWhilePaused) {
    AttackMgr::AddExplodePos({0, 0}, TEAM::TEAM1, "p1", DIR::NONE);
    // With a time scale of 0 the two seconds that follow add nothing to game time, by which the
    // fire's age is measured.
    Time::setTimeScale(0);
    world.Step(2.0);
    AttackMgr::ProcessTimeoutAttackInfo();
    EXPECT_TRUE(AttackMgr::IsExistExplode({0, 0}, "p1"));
}

// A touch is where the two models meet: their centres on the ground no further apart than their two
// touch radii.
TEST_F(AttackRegistry, BalloonsTouchOtherTeamsWhereTheModelsMeet) {
    // Registered first but out of reach, so the search has to pass over an earlier entry before it
    // comes to b1.
    AttackMgr::UpdateBalloonPos("far", {9, 0, 9}, TEAM::NEUTRAL, 0.25f);
    AttackMgr::UpdateBalloonPos("b1", {2.0f, 0, 1}, TEAM::NEUTRAL, 0.25f);
    AttackMgr::UpdateBalloonPos("b2", {2.25f, 0, 1}, TEAM::NEUTRAL, 0.25f);
    struct Case {
        const char* what;
        Vector3 pos;
        TEAM team;
        bool touched;
        const char* attacker;
    };
    // With radii of 0.25 on both sides the reach is 0.5. From x 1.5 to b1 at 2.0 is exactly 0.5
    // and counts as a touch; from 1.49 it is 0.51 and does not. Height is left out, so 0.6 above
    // the ground changes nothing, and the next lane is a full 1.0 away.
    const Case cases[] = {
        {"edges meet, first in order", {1.5f, 0, 1}, TEAM::TEAM1, true, "b1"},
        {"edges 0.01 apart", {1.49f, 0, 1}, TEAM::TEAM1, false, ""},
        {"floating high above, edges meeting on the ground", {1.5f, 0.6f, 1}, TEAM::TEAM1, true, "b1"},
        {"side by side in the next lane", {2.0f, 0, 2}, TEAM::TEAM1, false, ""},
        {"a balloon's own team", {2.0f, 0, 1}, TEAM::NEUTRAL, false, ""},
    };
    for (const Case& c : cases) {
        std::string attacker;
        EXPECT_EQ(AttackMgr::IsTouchBalloon(c.pos, 0.25f, c.team, attacker), c.touched) << c.what;
        EXPECT_EQ(attacker, c.attacker) << c.what;
    }
    std::string attacker;
    // The distance to b1 is 0.8, which the player's 0.55 and the balloon's 0.25 just cover. A
    // radius of 0.25 would fall short here.
    EXPECT_TRUE(AttackMgr::IsTouchBalloon({1.2f, 0, 1}, 0.55f, TEAM::TEAM1, attacker)) << "a wider model";

    AttackMgr::UpdateBalloonPos("b1", {5, 0, 5}, TEAM::NEUTRAL, 0.25f);  // moved away: one entry, replaced
    // At 1.75 b1's old place would be 0.25 away and would win by order. Since b1 has moved, the
    // answer is b2 at exactly 0.5.
    ASSERT_TRUE(AttackMgr::IsTouchBalloon({1.75f, 0, 1}, 0.25f, TEAM::TEAM1, attacker));
    EXPECT_EQ(attacker, "b2");
    AttackMgr::RemoveBalloonInfo("b2");
    AttackMgr::RemoveBalloonInfo("never registered");
    EXPECT_FALSE(AttackMgr::IsTouchBalloon({1.75f, 0, 1}, 0.25f, TEAM::TEAM1, attacker));
}

// The handle a host record keeps finds its balloon's entry without a look-up, and is looked up again
// once a balloon has left or the registry was reset, so it never points at a removed entry.
TEST_F(AttackRegistry, AKeptBalloonHandleFollowsItsBalloonThroughRemovalsAndResets) {
    // One handle per balloon, handed in again with the same guid at each update. The first update
    // fills it in.
    AttackMgr::BalloonHandle first, second;
    // Gives the guid of the balloon touched at a position, or an empty string when there is none.
    const auto touchedBy = [](const Vector3& pos) {
        std::string attacker;
        return AttackMgr::IsTouchBalloon(pos, 0.25f, TEAM::TEAM1, attacker) ? attacker : "";
    };
    AttackMgr::UpdateBalloonPos("b1", {2, 0, 1}, TEAM::NEUTRAL, 0.25f, &first);
    AttackMgr::UpdateBalloonPos("b2", {6, 0, 1}, TEAM::NEUTRAL, 0.25f, &second);
    // The second update of b1 goes through its handle and has to move the entry: the new place
    // answers and the old one no longer does.
    AttackMgr::UpdateBalloonPos("b1", {3, 0, 1}, TEAM::NEUTRAL, 0.25f, &first);
    EXPECT_EQ(touchedBy({3, 0, 1}), "b1");
    EXPECT_EQ(touchedBy({2, 0, 1}), "");

    // b2 leaves, but b1's handle was filled before that. The next update of b1 must still reach
    // b1's own entry, and b2's old handle must not bring its entry back by accident.
    AttackMgr::RemoveBalloonInfo("b2");
    AttackMgr::UpdateBalloonPos("b1", {4, 0, 1}, TEAM::NEUTRAL, 0.25f, &first);
    EXPECT_EQ(touchedBy({4, 0, 1}), "b1");
    EXPECT_EQ(touchedBy({6, 0, 1}), "");
    AttackMgr::UpdateBalloonPos("b2", {6, 0, 1}, TEAM::NEUTRAL, 0.25f, &second);  // registered anew
    EXPECT_EQ(touchedBy({6, 0, 1}), "b2");

    AttackMgr::Reset();
    // The handle dates from before the reset, so this update has to register b1 afresh. Neither
    // b1's former place nor b2's may answer afterwards.
    AttackMgr::UpdateBalloonPos("b1", {8, 0, 8}, TEAM::NEUTRAL, 0.25f, &first);
    EXPECT_EQ(touchedBy({8, 0, 8}), "b1");
    EXPECT_EQ(touchedBy({4, 0, 1}), "");
    EXPECT_EQ(touchedBy({6, 0, 1}), "");
}

// Balloons filed across many squares, moving, leaving and coming back: every touch and its first
// balloon in registration order match a look at every balloon.
TEST_F(AttackRegistry, TouchFindsTheFirstBalloonAmongMany) {
    struct Known {
        std::string guid;
        Vector3 pos;
        TEAM team;
        float radius;
    };
    // The plain list that serves as the reference. Its order must follow the registry's: an update
    // keeps the place, a removal gives it up, and a return goes to the end.
    std::vector<Known> known;  // registration order
    // A fixed seed keeps the sequence the same from run to run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Positions start at -1 to include negative coordinates. Two radii can reach up to 2.8
    // together, so a touching balloon may lie well away from the position asked about.
    std::uniform_real_distribution<float> coord(-1.0f, 12.0f), radius(0.1f, 1.4f);
    // Gives a balloon a new position, team and radius, in the list and in the registry alike. The
    // braces draw the random numbers from left to right, which keeps the sequence fixed.
    const auto place = [&](const std::string& guid) {
        const Known b{
            guid, {coord(rng), 0, coord(rng)}, rng() % 3 ? TEAM::NEUTRAL : TEAM::TEAM2, radius(rng)};
        auto it = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.guid == guid; });
        if (it == known.end())
            known.push_back(b);
        else
            *it = b;
        AttackMgr::UpdateBalloonPos(b.guid, b.pos, b.team, b.radius);
    };
    for (int i = 0; i < 60; ++i)
        place("b" + std::to_string(i));
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 10; ++k)
            place("b" + std::to_string(rng() % 60));  // moves, keeping its place in the order
        // This balloon may already have left in an earlier round. Removing it again then changes
        // neither side.
        const std::string gone = "b" + std::to_string(rng() % 60);
        AttackMgr::RemoveBalloonInfo(gone);
        std::erase_if(known, [&](const Known& k) { return k.guid == gone; });
        if (round % 2) place(gone);  // back, now last in the order
        for (int q = 0; q < 50; ++q) {
            const Vector3 pos{coord(rng), 0.5f, coord(rng)};
            const float r = radius(rng);
            const TEAM team = rng() % 2 ? TEAM::TEAM1 : TEAM::NEUTRAL;
            std::string expected;
            // Looks at the balloons in registration order and stops at the first of another team
            // within reach. Distances are compared squared and on the ground, so the height of 0.5
            // given above plays no part.
            for (const Known& b : known) {
                const float dx = b.pos.x - pos.x, dz = b.pos.z - pos.z, reach = b.radius + r;
                if (b.team != team && dx * dx + dz * dz <= reach * reach) {
                    expected = b.guid;
                    break;
                }
            }
            std::string attacker;
            EXPECT_EQ(AttackMgr::IsTouchBalloon(pos, r, team, attacker), !expected.empty());
            EXPECT_EQ(attacker, expected);
        }
    }
}

// Balloons thousands of squares apart, further than the squares the registry keeps: the ones beyond
// share an edge square, and each touch still finds its own balloon and only that.
TEST_F(AttackRegistry, TouchReachesBalloonsFarApart) {
    AttackMgr::UpdateBalloonPos("home", {1.5f, 0, 1.5f}, TEAM::NEUTRAL, 0.3f);
    AttackMgr::UpdateBalloonPos("east", {5000.5f, 0, 1.5f}, TEAM::NEUTRAL, 0.3f);
    AttackMgr::UpdateBalloonPos("east2", {5003.5f, 0, 1.5f}, TEAM::NEUTRAL, 0.3f);
    AttackMgr::UpdateBalloonPos("southwest", {-3000.5f, 0, -7000.5f}, TEAM::NEUTRAL, 0.3f);
    struct Case {
        Vector3 pos;
        const char* attacker;  // "": no touch
    };
    // The reach is 0.6. The first three and the southwest case lie 0.3 from their balloon. At x
    // 5001.8 the distances are 1.3 to east and 1.7 to east2, so sharing a square with them is not
    // enough. The position at -3000.5 with z 1.5 takes x from one balloon and z from another and
    // must find neither.
    const Case cases[] = {
        {{1.5f, 0, 1.8f}, "home"}, {{5000.5f, 0, 1.8f}, "east"},           {{5003.5f, 0, 1.2f}, "east2"},
        {{5001.8f, 0, 1.5f}, ""},  {{-3000.5f, 0, -7000.2f}, "southwest"}, {{-3000.5f, 0, 1.5f}, ""},
        {{600.5f, 0, 1.5f}, ""},
    };
    for (const Case& c : cases) {
        std::string attacker;
        EXPECT_EQ(AttackMgr::IsTouchBalloon(c.pos, 0.3f, TEAM::TEAM1, attacker), *c.attacker != 0) << c.pos.x;
        EXPECT_EQ(attacker, c.attacker) << c.pos.x;
    }
    AttackMgr::UpdateBalloonPos("east", {1.5f, 0, 1.9f}, TEAM::NEUTRAL, 0.3f);  // flies home, later in order
    std::string attacker;
    // Home and east are now both 0.2 away, and home wins because it was registered first. East's
    // old place must be empty, as east2 is 3 away from it.
    ASSERT_TRUE(AttackMgr::IsTouchBalloon({1.5f, 0, 1.7f}, 0.3f, TEAM::TEAM1, attacker));
    EXPECT_EQ(attacker, "home");
    EXPECT_FALSE(AttackMgr::IsTouchBalloon({5000.5f, 0, 1.5f}, 0.3f, TEAM::TEAM1, attacker));
}

// Fills both kinds of entries and then asks at the very same cell and position, where each would
// have answered without the reset.
TEST_F(AttackRegistry, ResetForgetsTheLastMatch) {
    AttackMgr::AddExplodePos({1, 1}, TEAM::TEAM1, "p1", DIR::NONE);
    AttackMgr::UpdateBalloonPos("b", {1.5f, 0, 1.5f}, TEAM::NEUTRAL, 0.3f);
    AttackMgr::Reset();
    std::string attacker;
    EXPECT_FALSE(AttackMgr::IsExplodePos({1, 1}, attacker));
    EXPECT_FALSE(AttackMgr::IsTouchBalloon({1.5f, 0, 1.5f}, 0.3f, TEAM::TEAM1, attacker));
}

}  // namespace
}  // namespace bg
