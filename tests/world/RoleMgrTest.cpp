// The role registry: identifiers, bombs by cell, flying bombs, teams, makers, deletion, and the
// map view's questions it answers.
#include <gtest/gtest.h>

#include "RoleWorld.h"
#include "core/AppConst.h"
#include "world/Balloon.h"
#include "world/Bomb_Fly.h"
#include "world/BomberMan.h"
#include "world/GlobalData.h"
#include "world/MachineExplode.h"
#include "world/MakerBomber.h"

namespace bg {
namespace {

using test::LogCapture;
using test::RoleWorld;

// Both bomb kinds carry m_roleType 40 and differ only in their component class, so what the
// registry does differently for them below does not come from that field.
const std::string kBomb = RoleWorld::Kind("Bomb", R"("m_roleType": 40)", R"({"type": "Rigidbody"})");
const std::string kFlyBomb = RoleWorld::Kind("Bomb_Fly", R"("m_roleType": 40)", R"({"type": "Rigidbody"})");
const std::string kBomber = RoleWorld::Kind("BomberMan", R"("m_roleType": 60)");
const std::string kMachine =
    RoleWorld::Kind("MachineExplode", R"("m_roleType": 210)", R"({"type": "Move4Direction"})");
const std::string kMaker = RoleWorld::Kind("MakerBomber", R"("m_roleType": 200)", R"({"type": "Rigidbody"})");
const std::string kBalloon = RoleWorld::Kind("Balloon", R"("m_roleType": 50)");

// gtest builds a new fixture for each test, but the registry is one instance for the whole
// process. Exact counts, such as the six roles expected below, hold only if no role of an earlier
// test is still registered.
class Registry : public ::testing::Test {
protected:
    RoleWorld w;
    RoleMgr& roles = RoleMgr::Instance();
};

TEST_F(Registry, ABombReplacingAnotherInItsCellKeepsItsEntryUntilItGoes) {
    Bomb* first = w.Spawn<Bomb>(kBomb, {2, 2}, "bomb1");
    Bomb* second = w.Spawn<Bomb>(kBomb, {2, 2}, "bomb2");
    // The cell index holds one bomb per cell and the latest spawned wins, while the identifier
    // index keeps both.
    EXPECT_EQ(roles.GetBombByPos({2, 2}), second);
    EXPECT_EQ(roles.GetRole<Bomb>("bomb1"), first);

    // The replaced bomb leaving must not unblock the cell the other one still lies on.
    roles.DelRole("bomb1");
    EXPECT_EQ(roles.GetBombByPos({2, 2}), second);
    EXPECT_TRUE(w.map->IsGridBlocked({2, 2}));
    roles.DelRole("bomb2");
    EXPECT_EQ(roles.GetBombByPos({2, 2}), nullptr);
    EXPECT_FALSE(w.map->IsGridBlocked({2, 2}));
}

// Spawning files a flying bomb under its identifier alone; its cell entry appears when
// UpdateBombPos is called.
TEST_F(Registry, AFlyingBombIsFoundByCellOnlyOnceIndexed) {
    Bomb* lying = w.Spawn<Bomb>(kBomb, {3, 3}, "lying");
    auto* flying = w.Spawn<Bomb_Fly>(kFlyBomb, {4, 3}, "flying");
    EXPECT_EQ(roles.GetRole("flying"), flying);
    EXPECT_EQ(roles.GetBombByPos({4, 3}), nullptr);
    roles.UpdateBombPos(flying);
    EXPECT_EQ(roles.GetBombByPos({4, 3}), flying);

    // Deleted while over a lying bomb: the lying bomb keeps its cell.
    auto* over = w.Spawn<Bomb_Fly>(kFlyBomb, {3, 3}, "over");
    ASSERT_TRUE(over);
    // This bomb was never indexed by cell, so its deletion has to check who holds the entry for
    // {3, 3}. Clearing by position alone would lose the lying bomb.
    roles.DelRole("over");
    EXPECT_EQ(roles.GetBombByPos({3, 3}), lying);
}

TEST_F(Registry, TeamsHoldEveryoneButBombs) {
    w.Spawn(kBomber, {1, 1}, "b1", TEAM::TEAM2);
    w.Spawn(kBomber, {2, 1}, "b2", TEAM::TEAM2);
    w.Spawn(kMachine, {3, 1}, "m1", TEAM::TEAM2);
    w.Spawn(kBomb, {4, 1}, "bomb", TEAM::TEAM2);
    w.Spawn(kFlyBomb, {5, 1}, "fly", TEAM::TEAM2);
    w.Spawn(kBalloon, {6, 1}, "e1", TEAM::NEUTRAL);

    // Of the five TEAM2 spawns the two bombs are left out, which leaves b1, b2 and m1. The machine
    // is deathless, so just the two bombers count as able to die.
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::TEAM2), 3);
    EXPECT_EQ(roles.GetTeamCanDieRoleCount(TEAM::TEAM2), 2);
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::NEUTRAL), 1);
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::TEAM4), 0);
    EXPECT_TRUE(roles.GetTeamRoleEnumrator(TEAM::TEAM4).empty());
    // The full list does include bombs: five TEAM2 roles and one neutral make six.
    EXPECT_EQ(roles.AllRole().size(), 6u);

    roles.DelRole("b1");
    EXPECT_EQ(roles.GetTeamCanDieRoleCount(TEAM::TEAM2), 1);
    // An assertion rather than an expectation, because the next line indexes the list. With b1
    // gone, b2 moves up to the front, ahead of m1.
    ASSERT_EQ(roles.GetTeamRoleEnumrator(TEAM::TEAM2).size(), 2u);
    EXPECT_EQ(roles.GetTeamRoleEnumrator(TEAM::TEAM2)[0]->guid(), "b2");
}

TEST_F(Registry, MakersByCellAndBlockingRolesOnTheMap) {
    auto* maker = w.Spawn<MakerBomber>(kMaker, {5, 5}, "maker");
    auto* machine = w.Spawn<MachineExplode>(kMachine, {6, 5}, "machine");
    Role* bomber = w.Spawn(kBomber, {7, 5}, "bomber");
    ASSERT_EQ(roles.GetMakerBomberEnumrator().size(), 1u);
    EXPECT_EQ(roles.GetMakerBomberEnumrator()[0], maker);
    // The identifier exists, but a typed lookup yields null when the role is of another class.
    EXPECT_EQ(roles.GetRole<MakerBomber>("machine"), nullptr);
    EXPECT_TRUE(machine->isBlockObject() && machine->isDeathless());
    EXPECT_FALSE(bomber->isBlockObject() || bomber->isDeathless());
    // Machines and makers stand in the way whatever the mover may pass.
    EXPECT_TRUE(w.map->IsGridBlocked({5, 5}, AppConst::IGNORE_WALL | AppConst::IGNORE_BOMB));
    EXPECT_TRUE(w.map->IsGridBlocked({6, 5}));
    EXPECT_FALSE(w.map->IsGridBlocked({7, 5}));

    roles.DelRole("maker");
    EXPECT_TRUE(roles.GetMakerBomberEnumrator().empty());
}

TEST_F(Registry, RefusesAnEmptyIdentifierAndReplacesADuplicateEverywhere) {
    LogCapture log;
    Role* nameless = w.Spawn(kBomber, {1, 1}, "");
    // The registry refuses the role, yet the spawned object itself exists and is usable.
    ASSERT_TRUE(nameless);
    EXPECT_TRUE(log.Contains(LogType::Error, "RoleMgr.AddRole guid is null!"));
    EXPECT_TRUE(roles.AllRole().empty());

    Role* old = w.Spawn(kBomber, {1, 1}, "same", TEAM::TEAM1);
    Role* fresh = w.Spawn(kBomber, {2, 1}, "same", TEAM::TEAM2);
    EXPECT_TRUE(log.Contains(LogType::Error, "RoleMgr.AddRole guid=same already exist!"));
    // The newcomer takes over the identifier, and the old role must leave its team list too, or
    // TEAM1 would still count it.
    EXPECT_EQ(roles.GetRole("same"), fresh);
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::TEAM1), 0) << "the replaced role is no longer counted";
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::TEAM2), 1);
    EXPECT_TRUE(old->IsAlive()) << "replacing does not destroy";
}

TEST_F(Registry, DeletionDestroysAtTheEndOfTheFrameAndClearingEmptiesEverything) {
    Role* bomber = w.Spawn(kBomber, {1, 1}, "b1");
    w.Spawn(kBomb, {2, 2}, "bomb");
    w.Spawn(kMaker, {3, 3}, "maker");
    roles.DelRole("b1");
    // Deleting an unknown identifier does nothing.
    roles.DelRole("nobody");
    EXPECT_EQ(roles.GetRole("b1"), nullptr);
    // The registry has already forgotten the role, but its object lives until the frame ends, so
    // the pointer may still be used here. The Ref turns false once the object is destroyed.
    Ref<SceneObject> go = &bomber->gameObject();
    w.world.StepFrames(1);
    EXPECT_FALSE(go);

    Role* bomb = roles.GetRole("bomb");
    // Taken before the clearing, since the registry can no longer hand out the bomb afterwards.
    Ref<SceneObject> bombGo = &bomb->gameObject();
    roles.ClearAllRole();
    w.world.StepFrames(1);
    EXPECT_FALSE(bombGo);
    EXPECT_TRUE(roles.AllRole().empty());
    EXPECT_EQ(roles.GetBombByPos({2, 2}), nullptr);
    EXPECT_TRUE(roles.GetMakerBomberEnumrator().empty());
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::NEUTRAL), 0);
}

TEST_F(Registry, TheHeroIsThePlayersOwnRole) {
    EXPECT_EQ(roles.GetHero(), nullptr);
    Role* hero = w.Spawn(kBomber, {1, 1}, "hero", TEAM::TEAM1);
    GlobalData::HeroId = "hero";
    // The hero is looked up by HeroId when asked for, so setting the identifier after the spawn is
    // enough. Once the role is deleted the answer is null, though HeroId still names it.
    EXPECT_EQ(roles.GetHero(), hero);
    roles.DelRole("hero");
    EXPECT_EQ(roles.GetHero(), nullptr);
}

TEST_F(Registry, ARoleDestroyedElsewhereReadsAsAbsent) {
    Role* balloon = w.Spawn(kBalloon, {1, 1}, "e1");
    w.Spawn(kBomb, {2, 2}, "bomb");
    // Destroying the objects directly bypasses DelRole, so the registry gets no request to drop
    // them and its lookups must notice by themselves that the roles are gone.
    DestroyImmediate(&balloon->gameObject());
    DestroyImmediate(&roles.GetRole("bomb")->gameObject());
    EXPECT_EQ(roles.GetRole("e1"), nullptr);
    EXPECT_EQ(roles.GetTeamRoleCount(TEAM::NEUTRAL), 0);
    EXPECT_EQ(roles.GetBombByPos({2, 2}), nullptr);
    // Deleting a role whose object is already destroyed must be harmless. The bomb never gets a
    // DelRole call, yet the full list has to come out empty as well.
    roles.DelRole("e1");
    EXPECT_TRUE(roles.AllRole().empty());
}

}  // namespace
}  // namespace bg
