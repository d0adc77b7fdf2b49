// The autopilot steering a computer bomber in a match on the host with its local client: it hunts
// the teams it is given, through the role's own intents, and leaves every other team alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../server/ServerWorld.h"
#include "ai/rolebehavior/ActionBase.h"
#include "ai/rolebehavior/Autopilot.h"
#include "core/AppConst.h"
#include "server/GameServer.h"
#include "world/BomberMan.h"
#include "world/GlobalData.h"
#include "world/MachineRayExplode.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

using test::ServerWorld;

class AutopilotInAMatch : public ::testing::Test {
protected:
    AutopilotInAMatch() {
        GlobalData::gameMode = GAME_MODE::STAGE;
        // The hero stands still in a corner; a neutral coin stands nearer to the rival than it.
        hero = dynamic_cast<BomberMan*>(w.CreateHostHero({0, 0}, 120));
        heroId = GlobalData::HeroId;
        coin = w.Spawn(ServerWorld::Kind("Role", R"("m_roleType": 54)"), {8, 3}, "coin");
        rival = dynamic_cast<BomberMan*>(RoleFactory::Instance().CreateRole(ROLE_TYPE::Bomber_Normal, "rival",
                                                                            {8, 6}, TEAM::TEAM2, false));
        w.StartMatch();
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string heroId;
    BomberMan* hero = nullptr;
    Role* coin = nullptr;
    BomberMan* rival = nullptr;
};

TEST_F(AutopilotInAMatch, ABomberOfTeamTwoHuntsTeamOneAndSparesTheNeutralSide) {
    ASSERT_TRUE(hero);
    ASSERT_TRUE(coin);
    ASSERT_TRUE(rival);
    ASSERT_EQ(rival->team(), TEAM::TEAM2);
    ASSERT_NE(rival->guid(), heroId);
    const auto* behaviour = rival->GetComponent<ActionBase>();
    ASSERT_TRUE(!behaviour || !behaviour->enabled()) << "only the autopilot steers it";
    auto* pilot = SceneObject::Create("Autopilot")->AddComponent<Autopilot>();
    pilot->Steer("rival", {TEAM::TEAM1});

    const Vector2 start = rival->posGrid();
    bool moved = false;
    for (int second = 0; second < 60 && server->GetLife(heroId) == AppConst::LIFE_AMOUNT; ++second) {
        w.world.Step(1.0);
        moved = moved || !(rival->posGrid() == start);
    }
    EXPECT_TRUE(moved) << "the rival walked: its moves went to the host and back";
    EXPECT_LT(server->GetLife(heroId), AppConst::LIFE_AMOUNT) << "a bomb of the rival's caught the hero";
    EXPECT_TRUE(rival->isAlive()) << "it kept out of its own blasts";
    EXPECT_TRUE(coin->isAlive()) << "the neutral side is not its enemy";
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING);
}

// The autopilot steering the hero when a rival bomber's bomb goes off beside it: it sees the bomb as
// a player sees it and walks out of the blast lines before the fuse runs out.
class AutopilotUnderFire : public ::testing::Test {
protected:
    AutopilotUnderFire() {
        GlobalData::gameMode = GAME_MODE::STAGE;
        hero = dynamic_cast<BomberMan*>(w.CreateHostHero({0, 0}, 120));
        heroId = GlobalData::HeroId;
        rival = dynamic_cast<BomberMan*>(RoleFactory::Instance().CreateRole(ROLE_TYPE::Bomber_Normal, "rival",
                                                                            {1, 0}, TEAM::TEAM2, false));
        // A neutral coin far off: without a host-side enemy left the match would end at once.
        w.Spawn(ServerWorld::Kind("Role", R"("m_roleType": 54)"), {8, 6}, "coin");
        w.StartMatch();
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string heroId;
    BomberMan* hero = nullptr;
    BomberMan* rival = nullptr;
};

TEST_F(AutopilotUnderFire, TheHeroWalksOutOfARivalsBlastLine) {
    ASSERT_TRUE(hero);
    ASSERT_TRUE(rival);
    auto* pilot = SceneObject::Create("Autopilot")->AddComponent<Autopilot>();
    pilot->Steer(heroId, {TEAM::TEAM2});
    w.world.StepFrames(1);
    ASSERT_TRUE(rival->CanSetBomb());
    rival->SetBomb();
    // Past the fuse and the fire.
    const Vector2 start = hero->posGrid();
    bool moved = false;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        w.world.StepFrames(1);
        moved = moved || !(hero->posGrid() == start);
    }
    EXPECT_TRUE(moved) << "it left the corner the bomb's line reaches";
    EXPECT_EQ(server->GetLife(heroId), AppConst::LIFE_AMOUNT) << "the rival's blast missed it";
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING);
}

TEST_F(AutopilotUnderFire, TheHeroWalksOutOfTheBlastLineOfABomberItDoesNotHunt) {
    ASSERT_TRUE(hero);
    ASSERT_TRUE(rival);
    // The pilot hunts a team that has no one: the rival beside it is no reason to move, its bomb is.
    auto* pilot = SceneObject::Create("Autopilot")->AddComponent<Autopilot>();
    pilot->Steer(heroId, {TEAM::TEAM3});
    w.world.StepFrames(30);
    ASSERT_EQ(hero->posGrid(), Vector2(0, 0));
    ASSERT_TRUE(rival->CanSetBomb());
    rival->SetBomb();
    for (int frame = 0; frame < 5 * 60; ++frame)
        w.world.StepFrames(1);
    EXPECT_EQ(server->GetLife(heroId), AppConst::LIFE_AMOUNT) << "the rival's blast missed it";
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING);
}

// The autopilot steering the hero on an open map with one more role: a machine whose ray sweeps the
// hero's row, or a barely visible balloon. It foresees the ray from what a player sees of the
// machine, and it hunts the balloon only once it has come near.
class AutopilotAndOneRole : public ::testing::Test {
protected:
    AutopilotAndOneRole() {
        GlobalData::gameMode = GAME_MODE::STAGE;
        hero = dynamic_cast<BomberMan*>(w.CreateHostHero({0, 3}, 120));
        heroId = GlobalData::HeroId;
    }

    // A role of the map as the host loads one: placed, its data known to both sides.
    Role* Place(ROLE_TYPE type, const std::string& guid, Vector2 cell, float d1, float d2, float d3) {
        Role* role = RoleFactory::Instance().CreateRole(type, guid, cell, TEAM::NEUTRAL, true);
        if (!role) return nullptr;
        role->OnRoleData(d1, d2, d3);
        GameServer::curtMapData->AddRole({guid, cell, type, d1, d2, d3});
        return role;
    }

    void Fly(const std::vector<TEAM>& teams) {
        w.StartMatch();
        pilot = SceneObject::Create("Autopilot")->AddComponent<Autopilot>();
        pilot->Steer(heroId, teams);
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string heroId;
    BomberMan* hero = nullptr;
    Autopilot* pilot = nullptr;
};

TEST_F(AutopilotAndOneRole, TheHeroLeavesTheLineOfAMachineBeforeItFires) {
    ASSERT_TRUE(hero);
    // The pilot hunts no one and a coin far off keeps the match on: only the machine can move it.
    ASSERT_TRUE(w.Spawn(ServerWorld::Kind("Role", R"("m_roleType": 54)"), {8, 6}, "coin"));
    Fly({TEAM::TEAM2});
    w.world.StepFrames(30);
    ASSERT_EQ(hero->posGrid(), Vector2(0, 3));
    // A ray machine comes into view on the hero's row, facing it. Its host-side role, made half a
    // second later, fires at once and then every two seconds.
    auto* ray = dynamic_cast<MachineRayExplode*>(
        Place(ROLE_TYPE::Machine_Ray_Explode, "ray", {8, 3}, 8, static_cast<float>(DIR::LEFT), 2));
    ASSERT_TRUE(ray);
    w.world.StepFrames(30);
    server->GenerateServerRole("ray", nullptr);
    for (int frame = 0; frame < 10 * 60; ++frame)
        w.world.StepFrames(1);
    EXPECT_GE(ray->shots(), 4) << "the machine kept firing";
    EXPECT_EQ(server->GetLife(heroId), AppConst::LIFE_AMOUNT) << "no shot caught it";
    Role* now = RoleMgr::Instance().GetRole(heroId);
    ASSERT_TRUE(now);
    EXPECT_NE(now->posGrid().y, 3.0f) << "it waits off the row";
}

TEST_F(AutopilotAndOneRole, ABarelyVisibleEnemyIsHuntedOnlyOnceItCameNear) {
    ASSERT_TRUE(hero);
    // Balloons of speed 0: they wait where they stand, so only a hunt can end them.
    Role* far = Place(ROLE_TYPE::Invisible_Balloon, "far", {8, 6}, 0, 0, 0);
    ASSERT_TRUE(far);
    Fly({TEAM::NEUTRAL});
    for (int frame = 0; frame < 8 * 60; ++frame)
        w.world.StepFrames(1);
    EXPECT_EQ(hero->posGrid(), Vector2(0, 3)) << "out of sight, it is not hunted";

    // One more, made during the match three cells off, as a maker makes one.
    Role* near = Place(ROLE_TYPE::Invisible_Balloon, "near", {3, 3}, 0, 0, 0);
    ASSERT_TRUE(near);
    server->GenerateServerRole("near", nullptr);
    for (int second = 0; second < 60 && near->isAlive(); ++second)
        w.world.Step(1.0);
    EXPECT_FALSE(near->isAlive()) << "the one that came within sight was caught";
    EXPECT_EQ(server->GetLife(heroId), AppConst::LIFE_AMOUNT);
}

}  // namespace
}  // namespace bg
