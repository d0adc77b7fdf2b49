// The offline reward: its title on the first and later runs, the two ways to claim, and Close
// paying as Take does.
#include <gtest/gtest.h>

#include "EconomyDialogWorld.h"
#include "ads/ADManager.h"
#include "ads/DummyADPlugin.h"
#include "engine/platform/Prefs.h"
#include "progress/CommonFunction.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgOfflineReward.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

// Follows the gold through the reward dialog. Open places the amount in GlobalData::normalGold
// before the dialog is opened, and the dialog shows it without paying. Take and Close add it to
// the player's gold and reset it to zero; the video button instead puts a larger amount in
// rewardGold and leaves the other two as they are. ReadyVideo loads a video through the dummy
// plugin, either before or after the dialog opens, as the tests cover both orders.
class DlgOfflineRewardTest : public test::EconomyDialogTest {
protected:
    DlgOfflineReward* Open(int normalGold) {
        GlobalData::normalGold = normalGold;
        DlgOfflineReward* dlg = UIManager::Instance().OpenDialog<DlgOfflineReward>();
        w.world.Step(0.5);  // zoomed in
        return dlg;
    }
    void ReadyVideo() {
        ADManager::Instance()->AddADPlugin(&DummyADPlugin::Instance());
        // The plugin has to be added before the request starts, and time is then stepped so that
        // the requested video can load.
        ADManager::Instance()->StartRequestAD();
        w.world.Step(1.2);
    }
};

TEST_F(DlgOfflineRewardTest, TheFirstRunIsALandingRewardWithBothAmounts) {
    // An amount other than zero, so an early payment and a reset would both show up.
    UserDataMgr::Instance().setGoldAmount(7);
    DlgOfflineReward* dlg = Open(600);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextOf(dlg, "Title"), "First Landing Reward");
    EXPECT_EQ(TextOf(dlg, "Gold"), "600");
    EXPECT_EQ(TextOf(dlg, "Panel/BtnTake/Label"), "get 600 coins");
    // Watching the video triples the plain gold: 600 × 3 = 1800.
    EXPECT_EQ(TextOf(dlg, "Panel/BtnVideo/Label"), "get 1800 coins");
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 7) << "nothing is paid by showing it";
}

TEST_F(DlgOfflineRewardTest, ALaterRunIsOfflineRevenue) {
    // With both run times stored before the dialog opens, this no longer counts as a first run,
    // and that changes the title.
    Prefs::SetString(CommonFunction::FirstTimeRun, "2026-01-01 08:00");
    Prefs::SetString(CommonFunction::LastTimeRun, "2026-01-01 09:00");
    DlgOfflineReward* dlg = Open(50);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(CommonFunction::Instance()->IsFirstTimeRun());
    EXPECT_EQ(TextOf(dlg, "Title"), "Offline Revenue");
    // Three times 50 would be 150, which lies below the minimum, so 200 is offered.
    EXPECT_EQ(TextOf(dlg, "Panel/BtnVideo/Label"), "get 200 coins") << "a video pays at least 200";
}

// Take and the close button both pay the plain gold and close.
class DlgOfflineRewardClaimTest : public DlgOfflineRewardTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(DlgOfflineRewardClaimTest, PaysThePlainGoldAndCloses) {
    UserDataMgr::Instance().setGoldAmount(100);
    DlgOfflineReward* dlg = Open(450);
    ASSERT_NE(dlg, nullptr);
    ClickOn(Widget<Button>(dlg, GetParam()));
    w.world.StepFrames(1);
    // 100 owned plus 450 claimed makes 550, whichever of the two buttons is used.
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 550);
    // The pending amount is emptied by the claim, so the same gold cannot be claimed a second
    // time.
    EXPECT_EQ(GlobalData::normalGold, 0);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgOfflineReward>(), nullptr);
    EXPECT_NE(Analytics().find("\"GetOfflineCoin\""), std::string::npos);
}

// The parameterised test runs once for each widget name listed here; a further button that pays
// the plain gold belongs in this list.
INSTANTIATE_TEST_SUITE_P(Buttons, DlgOfflineRewardClaimTest, ::testing::Values("BtnTake", "BtnClose"));

TEST_F(DlgOfflineRewardTest, ANegativeAmountPaysNothing) {
    UserDataMgr::Instance().setGoldAmount(100);
    DlgOfflineReward* dlg = Open(-25);
    ASSERT_NE(dlg, nullptr);
    dlg->OnBnTake();
    // Adding -25 would leave 75; the gold must stay at 100, while the pending amount is cleared
    // all the same.
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 100);
    EXPECT_EQ(GlobalData::normalGold, 0);
}

TEST_F(DlgOfflineRewardTest, TheVideoButtonWakesWhenAVideoLoadsAndSetsTheRewardGold) {
    UserDataMgr::Instance().setGoldAmount(0);
    DlgOfflineReward* dlg = Open(300);
    ASSERT_NE(dlg, nullptr);
    Button* video = Widget<Button>(dlg, "BtnVideo");
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->interactable());
    // The button is not interactable yet, but a click on it still answers with a tip that the
    // video is loading, and no reward is set.
    ClickOn(video);
    EXPECT_NE(UIManager::Instance().GetMultiDialog<DlgConfirm>("RewardVideoLoadingTip"), nullptr);
    EXPECT_EQ(GlobalData::rewardGold, 0);
    // The tip is closed first, so that the second click meets the reward dialog alone.
    UIManager::Instance().CloseMultiDialog("RewardVideoLoadingTip");

    ReadyVideo();
    EXPECT_TRUE(video->interactable());
    ClickOn(video);
    // 300 × 3 = 900 is only noted as the reward here; the player's gold stays 0 when the dialog
    // closes.
    EXPECT_EQ(GlobalData::rewardGold, 900);
    EXPECT_EQ(GlobalData::normalGold, 300) << "the plain gold waits for the video's end";
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 0);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgOfflineReward>(), nullptr);
    EXPECT_NE(Analytics().find("GetOffline3TimesCoin"), std::string::npos);
}

TEST_F(DlgOfflineRewardTest, AVideoReadyBeforeOpeningCanBeWatchedAtOnce) {
    // The video is ready before the dialog exists, so the dialog must ask for the state when it
    // opens; waiting for a load event would leave the button off.
    ReadyVideo();
    DlgOfflineReward* dlg = Open(100);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Widget<Button>(dlg, "BtnVideo")->interactable());
}

}  // namespace
}  // namespace bg
