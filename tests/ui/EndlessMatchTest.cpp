// An endless match chosen on the start menu, on a custom map from the map list: the clock stands,
// the hero's last life ends it with the score, and the best score is kept under the endless key.
#include <gtest/gtest.h>

#include "MapListWorld.h"
#include "progress/UserDataMgr.h"
#include "progress/UserScoreMgr.h"
#include "server/GameServer.h"
#include "ui/DlgGameOver.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

class EndlessMatchTest : public test::MapListWorld {};

TEST_F(EndlessMatchTest, ChosenFromTheMenuItRunsWithTheClockStandingAndEndsWithTheScore) {
    Launch();
    WriteCustomMap("tiny", TinyMapText());
    DlgStartMenu* menu = UIManager::Instance().OpenDialog<DlgStartMenu>();
    ASSERT_NE(menu, nullptr);
    world.StepFrames(1);
    ClickOn(menu, "ModeEndless");
    ASSERT_EQ(GlobalData::gameMode, GAME_MODE::ENDLESS);

    DlgGameSelectMap* list = OpenList();
    ASSERT_NE(list, nullptr);
    ClickOn(list, "TabCustomMap");
    ClickEntry(list, std::string("tiny"));
    world.StepFrames(5);
    ASSERT_EQ(GlobalData::lastLoadCustomMap, "tiny");
    ClickOn(list, "BtnStart");
    world.StepFrames(3);
    Game* game = Game::Instance();
    ASSERT_EQ(game->gameState(), GAME_STATE::PLAYING);
    const float clock = game->GetLeftTime();
    EXPECT_GT(clock, 0);

    // The hero lays a bomb and stays on it, three times, each after the rebirth's invincibility.
    for (int bomb = 0; bomb < 3 && game->gameState() == GAME_STATE::PLAYING; ++bomb) {
        input.KeyPress(KeyCode::J);
        world.Step(8);
        EXPECT_FLOAT_EQ(game->GetLeftTime(), clock) << "the clock stands";
    }
    ASSERT_EQ(game->gameState(), GAME_STATE::GAME_OVER);
    EXPECT_EQ(game->overType(), MsgGameOver::OVER_TYPE::SHOW_SCORE);
    EXPECT_EQ(GameServer::Instance()->gameState(), GAME_STATE::GAME_OVER);
    world.Step(2.5);

    auto* over = UIManager::Instance().GetDialog<DlgGameOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(TextOf(over, "Title"), "Score: " + std::to_string(game->overScore()));
    EXPECT_EQ(UserScoreMgr::Instance().GetUserScore("tiny", GAME_MODE::ENDLESS), game->overScore());
    EXPECT_EQ(UserScoreMgr::ScoreKey("tiny", GAME_MODE::ENDLESS), "tiny_ENDLESS");
    over->OnBnGetCoin();
    EXPECT_FALSE(Shown(over, "BtnContinue")) << "no continuing an endless match";
    EXPECT_FALSE(Shown(over, "BtnNextLevel"));
    EXPECT_TRUE(Shown(over, "BtnReplay"));
}

}  // namespace
}  // namespace bg
