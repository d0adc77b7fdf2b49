// The status bar: the time display, the numbers it follows while shown, and the reward-video button.
#include "ui/DlgStatusBar.h"

#include <gtest/gtest.h>

#include "GameDialogFixture.h"
#include "core/MessageHelper.h"
#include "engine/ui/Tween.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgContinue.h"
#include "ui/DlgMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"

namespace bg {
namespace {

struct TimeCase {
    float timeLeft;
    const char* shown;
};

class DlgStatusBarTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(DlgStatusBarTimeTest, ShowsWholeMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(DlgStatusBar::FormatTime(GetParam().timeLeft), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, DlgStatusBarTimeTest,
                         ::testing::Values(TimeCase{125.7f, "2:05"}, TimeCase{0, "0:00"},
                                           TimeCase{59.99f, "0:59"}, TimeCase{600, "10:00"},
                                           TimeCase{61, "1:01"}, TimeCase{0.5f, "0:00"}));

class DlgStatusBarTest : public test::GameDialogFixture {
protected:
    DlgStatusBar* Open() {
        DlgStatusBar* bar = UIManager::Instance().OpenDialog<DlgStatusBar>();
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    Button* AwardButton(DlgStatusBar* bar) { return Widget<Button>(bar, "BtnAwardItem"); }
    Game* game = Game::Instance();
};

TEST_F(DlgStatusBarTest, ShowsTheGamesNumbersAndFollowsTheirEventsWhileOpen) {
    game->UpdateLife(3);
    game->UpdateScore(1200, 4);
    game->SetLeftTime(125.7f);
    UserDataMgr::Instance().setGoldAmount(350);
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Life"), "3");
    EXPECT_EQ(TextOf(bar, "Score"), "1200");
    EXPECT_EQ(TextOf(bar, "Gold"), "350");
    EXPECT_EQ(TextOf(bar, "Time"), "2:05");

    game->UpdateLife(2);
    game->UpdateScore(1500, 5);
    EXPECT_EQ(TextOf(bar, "Life"), "3") << "numbers change on their events";
    MessageHelper::Broadcast(MessageName::UPDATE_LIFE);
    MessageHelper::Broadcast(MessageName::UPDATE_SCORE);
    UserDataMgr::Instance().setGoldAmount(400);
    EXPECT_EQ(TextOf(bar, "Life"), "2");
    EXPECT_EQ(TextOf(bar, "Score"), "1500");
    EXPECT_EQ(TextOf(bar, "Gold"), "400");
    game->SetLeftTime(59.99f);
    world.StepFrames(1);
    EXPECT_EQ(TextOf(bar, "Time"), "0:59");

    UIManager::Instance().CloseDialog<DlgStatusBar>();
    world.StepFrames(1);
    for (MessageName m : {MessageName::UPDATE_LIFE, MessageName::UPDATE_SCORE, MessageName::UPDATE_GOLD})
        EXPECT_EQ(MessageHelper::ListenerCount(m), 0u) << EnumName(m);
    UserDataMgr::Instance().setGoldAmount(10);  // nobody is left to hear it
}

TEST_F(DlgStatusBarTest, TheRewardButtonWorksOnlyWhileAVideoIsReady) {
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    ASSERT_NE(AwardButton(bar), nullptr);
    EXPECT_FALSE(AwardButton(bar)->interactable());
    bar->OnBnAwardItem();
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgContinue>(), nullptr);
    EXPECT_EQ(ads.videosShown, 0);

    UIManager::Instance().CloseDialog<DlgStatusBar>();
    world.StepFrames(1);
    ads.videoReady = true;
    bar = Open();
    world.StepFrames(1);
    EXPECT_TRUE(AwardButton(bar)->interactable());
    ClickOn(bar, "BtnAwardItem");
    EXPECT_NE(UIManager::Instance().GetDialog<DlgContinue>(), nullptr);
    EXPECT_EQ(ads.videosShown, 1);
}

TEST_F(DlgStatusBarTest, ALoadedVideoEnablesTheButtonOnceTheLastRewardIsThirtySecondsOld) {
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    ads.videoReady = true;
    ads.cbLoadRewardVideoSucess.Invoke(&ads);
    world.Step(29);
    EXPECT_FALSE(AwardButton(bar)->interactable()) << "the game has just begun: no reward before 30 s";
    world.Step(1.5);
    EXPECT_TRUE(AwardButton(bar)->interactable());
    EXPECT_GT(Tween::ActiveCount(*AwardButton(bar)->GetComponent<RectTransform>()), 0) << "it shakes";
}

TEST_F(DlgStatusBarTest, AVideoLoadedAfterTheBarClosedTouchesNothing) {
    Open();
    world.StepFrames(1);
    ads.videoReady = true;
    ads.cbLoadRewardVideoSucess.Invoke(&ads);
    UIManager::Instance().CloseDialog<DlgStatusBar>();
    world.Step(31);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgStatusBar>(), nullptr);
}

TEST_F(DlgStatusBarTest, TheMenuButtonOpensTheMenu) {
    DlgStatusBar* bar = Open();
    world.StepFrames(1);
    ClickOn(bar, "BtnMenu");
    EXPECT_NE(UIManager::Instance().GetDialog<DlgMenu>(), nullptr);
}

}  // namespace
}  // namespace bg
