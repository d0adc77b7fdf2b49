// The game-over dialog: outcome and gold texts, the two ways to take the gold, and which level
// buttons a device is offered.
#include "ui/DlgGameOver.h"

#include <gtest/gtest.h>

#include "GameDialogFixture.h"
#include "NetTestSupport.h"
#include "net/NetworkMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// Puts the outcome of a match into the static fields of GlobalData, opens the dialog and checks
// what it shows and what a choice changes. The tests set those fields before they call Open.
// Taking the gold, plain or by video, is the turning point: the reward buttons give way to the
// level buttons. Which of those appear depends on host, mode, outcome and kind of map, as the
// table at the end spells out.
class DlgGameOverTest : public test::GameDialogFixture {
protected:
    // A fatal assertion needs a void function, so a null dialog is reported here but still
    // returned to the caller.
    DlgGameOver* Open() {
        DlgGameOver* dlg = UIManager::Instance().OpenDialog<DlgGameOver>();
        EXPECT_NE(dlg, nullptr);
        world.StepFrames(1);
        return dlg;
    }
    // This device hosts: its server listens (on loopback only).
    static void Host() {
        NetServer& server = NetworkMgr::Instance().server();
        server.SetListenAddress("127.0.0.1");
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(server.Listen(test::FreePorts(27810)));
    }
};

TEST_F(DlgGameOverTest, AWinShowsItsBannerTitleAndTheGoldOfBothChoices) {
    GlobalData::isWin = true;
    GlobalData::normalGold = 100;
    DlgGameOver* dlg = Open();
    EXPECT_TRUE(Shown(dlg, "WinBG"));
    EXPECT_EQ(TextOf(dlg, "Title"), "Level completed");
    EXPECT_EQ(TextOf(dlg, "Gold"), "100");
    EXPECT_EQ(TextOf(dlg, "Panel/RewardBtns/BtnGetCoin/Label"), "get 100 coins");
    // The video offers three times the plain gold: 3 * 100 = 300.
    EXPECT_EQ(TextOf(dlg, "Panel/RewardBtns/BtnVideo/Label"), "get 300 coins");
    EXPECT_TRUE(Shown(dlg, "RewardBtns"));
    EXPECT_FALSE(Shown(dlg, "LevelBtns"));
}

TEST_F(DlgGameOverTest, ALossHidesTheWinBannerAndAVideoPaysAtLeastTwoHundred) {
    GlobalData::isWin = false;
    GlobalData::normalGold = 50;
    DlgGameOver* dlg = Open();
    EXPECT_FALSE(Shown(dlg, "WinBG"));
    EXPECT_EQ(TextOf(dlg, "Title"), "Level failed");
    // Three times 50 would be 150, so the lower limit of 200 applies.
    EXPECT_EQ(TextOf(dlg, "Panel/RewardBtns/BtnVideo/Label"), "get 200 coins");
}

TEST_F(DlgGameOverTest, TakingNoGoldLeavesThePurseAndStillCountsASkippedVideo) {
    UserDataMgr::Instance().setGoldAmount(500);
    GlobalData::normalGold = 0;
    GlobalData::notWatchADTimes = 2;
    DlgGameOver* dlg = Open();
    ClickOn(dlg, "BtnGetCoin");
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 500);
    // The counter goes up for passing over the video even when there was no gold to take, here
    // from 2 to 3.
    EXPECT_EQ(GlobalData::notWatchADTimes, 3);
    EXPECT_FALSE(Shown(dlg, "RewardBtns"));
    EXPECT_TRUE(Shown(dlg, "LevelBtns"));
}

TEST_F(DlgGameOverTest, TakingThePlainGoldPaysItOnce) {
    UserDataMgr::Instance().setGoldAmount(500);
    GlobalData::normalGold = 70;
    DlgGameOver* dlg = Open();
    dlg->OnBnGetCoin();
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 570);
    // The amount is cleared once it is in the purse (500 + 70 = 570), which leaves nothing to be
    // paid a second time.
    EXPECT_EQ(GlobalData::normalGold, 0);
    // This test does not set the counter, so it relies on a start at 0.
    EXPECT_EQ(GlobalData::notWatchADTimes, 1);
}

TEST_F(DlgGameOverTest, WatchingTheVideoSetsItsRewardAndLeavesThePaymentToTheVideo) {
    ads.videoReady = true;
    UserDataMgr::Instance().setGoldAmount(500);
    GlobalData::normalGold = 120;
    GlobalData::notWatchADTimes = 3;
    DlgGameOver* dlg = Open();
    ASSERT_TRUE(Widget<Button>(dlg, "BtnVideo")->interactable());
    ClickOn(dlg, "BtnVideo");
    EXPECT_EQ(ads.videosShown, 1);
    // The reward is only noted, 3 * 120 = 360. The purse stays at 500 below because showing the
    // video does not pay by itself.
    EXPECT_EQ(GlobalData::rewardGold, 360);
    // Choosing the video starts the count of skipped ones again from 0, whatever it had reached.
    EXPECT_EQ(GlobalData::notWatchADTimes, 0);
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 500);
    EXPECT_TRUE(Shown(dlg, "LevelBtns"));
}

TEST_F(DlgGameOverTest, ClickingTheVideoButtonWithoutAVideoExplainsWhyAndKeepsTheChoice) {
    GlobalData::normalGold = 120;
    DlgGameOver* dlg = Open();
    // No video was made ready, so the button is disabled. The click on it must still be noticed,
    // or the player would get no explanation.
    ASSERT_FALSE(Widget<Button>(dlg, "BtnVideo")->interactable());
    ClickOn(dlg, "BtnVideo");
    DlgConfirm* tip = UIManager::Instance().GetMultiDialog<DlgConfirm>("RewardVideoLoadingTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TextOf(tip, "Message"), "Reward video is not ready.");
    // The refused click uses up nothing: the gold is still due and both ways to take it remain on
    // offer.
    EXPECT_TRUE(Shown(dlg, "RewardBtns"));
    EXPECT_EQ(GlobalData::normalGold, 120);
    EXPECT_EQ(ads.videosShown, 0);
}

// One row of the table: the first four fields set the scene, the last two say which buttons must
// then be visible.
struct LevelCase {
    bool host;
    GAME_MODE mode;
    bool win;
    bool stageMap;
    bool next, cont;  // shown
};

class DlgGameOverLevelTest : public DlgGameOverTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(DlgGameOverLevelTest, NextAndContinueAreOfferedOnlyToTheHostOfAStageGame) {
    const LevelCase& c = GetParam();
    // Hosting means a listening server, so it starts before the dialog opens. In the other rows
    // this test starts none.
    if (c.host) Host();
    GlobalData::gameMode = c.mode;
    GlobalData::isWin = c.win;
    GlobalData::lastLoadIsStage = c.stageMap;
    DlgGameOver* dlg = Open();
    // The level buttons stay hidden until the gold is taken, so the choice has to come first.
    dlg->OnBnGetCoin();
    EXPECT_EQ(Shown(dlg, "BtnNextLevel"), c.next);
    EXPECT_EQ(Shown(dlg, "BtnContinue"), c.cont);
    // Replay is offered in every row, to hosts and others alike.
    EXPECT_TRUE(Shown(dlg, "BtnReplay"));
}

constexpr GAME_MODE S = GAME_MODE::STAGE, E = GAME_MODE::ENDLESS, V = GAME_MODE::VERSUS;
// Next needs a host, the stage mode, a win and a stage map; Continue needs a host, the stage mode
// and a loss, on either kind of map. A host who wins a stage game on a custom map, the second row,
// therefore gets neither.
INSTANTIATE_TEST_SUITE_P(
    Devices, DlgGameOverLevelTest,
    ::testing::Values(
        LevelCase{true, S, true, true, true, false}, LevelCase{true, S, true, false, false, false},
        LevelCase{true, S, false, true, false, true}, LevelCase{true, S, false, false, false, true},
        LevelCase{true, E, true, true, false, false}, LevelCase{true, E, false, true, false, false},
        LevelCase{true, V, true, false, false, false}, LevelCase{true, V, false, false, false, false},
        LevelCase{false, S, true, true, false, false}, LevelCase{false, S, true, false, false, false},
        LevelCase{false, S, false, true, false, false}, LevelCase{false, S, false, false, false, false},
        LevelCase{false, E, true, true, false, false}, LevelCase{false, E, false, false, false, false}));

}  // namespace
}  // namespace bg
