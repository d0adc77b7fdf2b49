// The autopilot steering a computer bomber in a match on the host with its local client: it hunts
// the teams it is given, through the role's own intents, and leaves every other team alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../server/ServerWorld.h"
#include "ai/rolebehavior/ActionBase.h"
#include "ai/rolebehavior/Autopilot.h"
#include "core/AppConst.h"
#include "server/GameServer.h"
#include "world/BomberMan.h"
#include "world/GlobalData.h"
#include "world/RoleFactory.h"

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

}  // namespace
}  // namespace bg
