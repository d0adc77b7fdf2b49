// The built-in house service through the AdMob plug-in and the manager, with its real panels: the
// reward is paid at the end of the countdown and never for an early close, and the interstitial
// can be closed only after its delay, all on real time while the game is paused.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "ads/ADManager.h"
#include "ads/AdmobPlugin.h"
#include "ads/DlgHouseInterstitial.h"
#include "ads/DlgHouseRewardVideo.h"
#include "core/AppSettings.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "ui/UIManager.h"

namespace bg::test {
namespace {

// Runs the whole chain with nothing faked: the manager, AdmobPlugin, the house service and its
// dialogs. The constructor configures the plug-in before the start, as a load needs its unit ids,
// lets 1.1 s pass so that both kinds are loaded, and only then stops game time. From there on,
// whatever still happens runs on real time.
class HouseAdServiceTest : public ::testing::Test {
protected:
    HouseAdServiceTest() {
        AdmobPlugin* admob = AdmobPlugin::Instance();
        admob->Configure(AppSettings::Instance());
        manager->AddADPlugin(admob);
        manager->cbGainRewardItem += Delegate<void()>::Lambda([this] { events += "reward;"; });
        manager->cbRewardVideoClose += Delegate<void()>::Lambda([this] { events += "videoClose;"; });
        manager->cbInterstitialClose += Delegate<void()>::Lambda([this] { events += "interstitialClose;"; });
        manager->StartRequestAD();
        world.Step(1.1);
        Time::setTimeScale(0);
    }

    TestWorld world;
    Canvas* canvas = Canvas::Create("MainCanvas");
    ADManager* manager = ADManager::Instance();
    // All events go into one string, so a comparison checks their order as well as their number.
    std::string events;
};

TEST_F(HouseAdServiceTest, LoadsBothKindsAfterAShortDelay) {
    EXPECT_TRUE(manager->isInterstitialReady());
    EXPECT_TRUE(manager->isRewardVideoReady());
}

TEST_F(HouseAdServiceTest, TheVideoPaysAtTheEndOfItsCountdownAndCloses) {
    manager->ShowRewardVideo();
    auto* dlg = UIManager::Instance().GetDialog<DlgHouseRewardVideo>();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->videoSeconds(), 15.f);
    EXPECT_EQ(dlg->secondsLeft(), 15);
    world.Step(14.9);
    EXPECT_EQ(events, "");
    // 0.1 s remains and is shown as 1: the seconds left are rounded up, so 0 does not appear
    // before the end.
    EXPECT_EQ(dlg->secondsLeft(), 1);
    world.Step(0.2);
    // At 15.1 s the reward comes first and the close second, and the dialog has gone without a
    // click.
    EXPECT_EQ(events, "reward;videoClose;");
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgHouseRewardVideo>());
    world.Step(1.1);
    EXPECT_TRUE(manager->isRewardVideoReady()) << "the next video loads";
}

TEST_F(HouseAdServiceTest, AVideoClosedEarlyPaysNothing) {
    manager->ShowRewardVideo();
    auto* dlg = UIManager::Instance().GetDialog<DlgHouseRewardVideo>();
    ASSERT_TRUE(dlg);
    world.Step(5);
    dlg->OnBnClose();
    EXPECT_EQ(events, "videoClose;");
    // 25 s in total, well past the 15 s countdown: a closed video must not pay later, nor report
    // its close twice.
    world.Step(20);
    EXPECT_EQ(events, "videoClose;");
}

TEST_F(HouseAdServiceTest, TheInterstitialPresentsOneFeatureAndClosesOnlyAfterThreeSeconds) {
    manager->ShowInterstitialAD(false);
    auto* dlg = UIManager::Instance().GetDialog<DlgHouseInterstitial>();
    ASSERT_TRUE(dlg);
    const Transform* features = dlg->transform().Find("Panel/Features");
    ASSERT_TRUE(features);
    ASSERT_GE(features->childCount(), 5u) << "modes and features to present";
    // Exactly one page may be active, and the check after the loop ties it to the index the dialog
    // reports.
    int shown = 0;
    for (const Transform* page : features->children())
        shown += page->gameObject().activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(features->GetChild(static_cast<size_t>(dlg->feature()))->gameObject().activeSelf());

    world.Step(2.9);
    EXPECT_FALSE(dlg->isCloseShown());
    // Calls the handler although the button is hidden: the handler itself has to refuse an early
    // close.
    dlg->OnBnClose();
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgHouseInterstitial>()) << "no close before the delay";
    world.Step(0.2);
    EXPECT_TRUE(dlg->isCloseShown());

    // The delay is over by now, so it is not what keeps the panel open here.
    UIManager::Instance().CloseAllDialog();
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgHouseInterstitial>())
        << "the game's close-all leaves the ad";
    EXPECT_EQ(events, "");
    dlg->OnBnClose();
    EXPECT_EQ(events, "interstitialClose;");
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgHouseInterstitial>());
}

TEST_F(HouseAdServiceTest, AForcedInterstitialOverAnOpenOneReportsTheFirstClosed) {
    manager->ShowInterstitialAD(false);
    world.Step(1.1);
    ASSERT_TRUE(manager->isInterstitialReady()) << "the next one loaded while the first shows";
    // Forced because only 1.1 s have passed since the first show, far less than the sixty seconds
    // between unforced ones.
    manager->ShowInterstitialAD(true);
    EXPECT_EQ(events, "interstitialClose;");
    // Looked up again, because the first ad has been closed and the pointer must be to the dialog
    // of the second.
    auto* dlg = UIManager::Instance().GetDialog<DlgHouseInterstitial>();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->isCloseShown()) << "the second one starts its own delay";
    // 3.1 s counted from the second show; the 1.1 s the first one was open do not shorten the
    // delay.
    world.Step(3.1);
    dlg->OnBnClose();
    EXPECT_EQ(events, "interstitialClose;interstitialClose;");
}

}  // namespace
}  // namespace bg::test
