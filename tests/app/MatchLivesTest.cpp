// Every match starts with full lives, however it was started: the game's whole scene headless, its
// host with the local client, stage 1 won or lost and then played again by each of the ways on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>

#include "NetTestSupport.h"
#include "TestWorld.h"
#include "core/AppConst.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "server/GameServer.h"
#include "ui/DlgGameOver.h"
#include "ui/DlgMenu.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GameMain.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

class MatchLives : public ::testing::Test {
protected:
    MatchLives() {
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        NetworkMgr::Instance().setServerPort(test::FreePorts(45000 + static_cast<int>(getpid() % 15000)));
        GameMain::CreateScene();
        world.StepFrames(10);
    }

    void StartFromMenu() {
        DlgStartMenu* menu = UIManager::Instance().GetDialog<DlgStartMenu>();
        ASSERT_TRUE(menu);
        menu->OnBnStart();
        world.StepFrames(3);
        ASSERT_EQ(Game::Instance()->gameState(), GAME_STATE::PLAYING);
    }

    // Every enemy gone at once; the game-over dialog is up afterwards.
    void Win() {
        for (Role* role : RoleMgr::Instance().AllRole())
            if (!role->isPlayer()) RoleMgr::Instance().DelRole(role->guid());
        world.Step(6);
        ASSERT_TRUE(GlobalData::isWin);
        ASSERT_TRUE(UIManager::Instance().GetDialog<DlgGameOver>());
    }

    // The hero stands in fire until its last life is gone.
    void Lose() {
        for (int death = 0; death < AppConst::LIFE_AMOUNT; ++death) {
            Role* hero = RoleMgr::Instance().GetHero();
            ASSERT_TRUE(hero);
            AttackMgr::AddExplodePos(hero->posGrid(), TEAM::NEUTRAL, "fire", DIR::NONE);
            world.Step(6);  // the death is played, the hero reborn and out of its born invincibility
        }
        ASSERT_FALSE(GlobalData::isWin);
        ASSERT_TRUE(UIManager::Instance().GetDialog<DlgGameOver>());
    }

    test::TestWorld world;
};

TEST_F(MatchLives, EveryWayOnStartsWithFullLives) {
    struct Case {
        const char* how;
        bool win;
        std::function<void()> goOn;
    };
    const Case cases[] = {
        {"Next stage after a win", true,
         [] { UIManager::Instance().GetDialog<DlgGameOver>()->OnBnNextLevel(); }},
        {"Replay after a win", true, [] { UIManager::Instance().GetDialog<DlgGameOver>()->OnBnReplay(); }},
        {"Continue after a loss", false,
         [] { UIManager::Instance().GetDialog<DlgGameOver>()->OnBnContinue(); }},
        {"start menu after a win", true,
         [this] {
             UIManager::Instance().OpenDialog<DlgMenu>()->OnBnMainMenu();
             world.StepFrames(5);
             StartFromMenu();
         }},
    };
    StartFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.win)
            Win();
        else
            Lose();
        c.goOn();
        world.Step(1);
        EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::PLAYING);
        ASSERT_TRUE(RoleMgr::Instance().GetHero());
        EXPECT_TRUE(RoleMgr::Instance().GetHero()->isAlive());
        EXPECT_EQ(GameServer::Instance()->GetLife(GlobalData::HeroId), AppConst::LIFE_AMOUNT);
        EXPECT_EQ(Game::Instance()->GetLife(), AppConst::LIFE_AMOUNT) << "what the status bar shows";
    }
}

}  // namespace
}  // namespace bg
