// The stand-in plug-in answers on the wall clock, also while the game is paused.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "ads/DummyADPlugin.h"
#include "engine/Time.h"

namespace bg::test {
namespace {

class DummyADPluginTest : public ::testing::Test {
protected:
    DummyADPluginTest() {
        dummy.cbLoadInterstitialSucess +=
            Delegate<void(IADPlugin*)>::Lambda([this](IADPlugin*) { ++interstitialLoads; });
        dummy.cbLoadRewardVideoSucess +=
            Delegate<void(IADPlugin*)>::Lambda([this](IADPlugin*) { ++videoLoads; });
        dummy.cbGainRewardItem += Delegate<void(IADPlugin*)>::Lambda([this](IADPlugin*) { ++rewards; });
        dummy.cbRewardVideoClose += Delegate<void(IADPlugin*)>::Lambda([this](IADPlugin*) { ++closes; });
        Time::setTimeScale(0);
    }

    TestWorld world;
    DummyADPlugin& dummy = DummyADPlugin::Instance();
    int interstitialLoads = 0;
    int videoLoads = 0;
    int rewards = 0;
    int closes = 0;
};

TEST_F(DummyADPluginTest, StartingReportsBothKindsLoadedASecondLater) {
    // Both kinds are ready before the start and before any load is reported; readiness here does
    // not depend on the load events.
    EXPECT_TRUE(dummy.isInterstitialReady());
    EXPECT_TRUE(dummy.isRewardVideoReady());
    EXPECT_EQ(dummy.GetADType(), AD_TYPE::NONE);
    dummy.StartRequestAD();
    EXPECT_TRUE(dummy.isStarted());
    world.Step(0.95);
    EXPECT_EQ(interstitialLoads + videoLoads, 0);
    // 0.95 + 0.1 = 1.05 s, just past the one second the answers take.
    world.Step(0.1);
    EXPECT_EQ(interstitialLoads, 1);
    EXPECT_EQ(videoLoads, 1);
    dummy.StopRequestAD();
    EXPECT_FALSE(dummy.isStarted());
}

TEST_F(DummyADPluginTest, AVideoPaysAfterTwoSecondsAndNeverCloses) {
    dummy.ShowRewardVideo();
    // The plug-in was not started, so this load comes from the show itself: 1.05 s in it is
    // reported, and at 2.05 s the reward follows.
    world.Step(1.05);
    EXPECT_EQ(videoLoads, 1);
    EXPECT_EQ(rewards, 0);
    world.Step(1.0);
    EXPECT_EQ(rewards, 1);
    world.Step(10);
    EXPECT_EQ(closes, 0);
    dummy.ShowInterstitialAD();
    // Showing an interstitial likewise reports a load a second later, the only one in this test.
    world.Step(1.05);
    EXPECT_EQ(interstitialLoads, 1);
}

}  // namespace
}  // namespace bg::test
