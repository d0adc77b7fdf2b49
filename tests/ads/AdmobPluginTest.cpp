// The AdMob plug-in over a fake service: requests, answers, retries and time-outs per ad kind.
#include <gtest/gtest.h>

#include "AdsWorld.h"
#include "engine/Time.h"

namespace bg::test {
namespace {

using AD_STATE = AdmobPlugin::AD_STATE;

// Counts the plug-in's own events, next to the counters AdsWorld keeps on the manager's, so that a
// test can tell what the plug-in reports from what the manager relays. Each ad kind runs through
// its own states: READY_TO_LOAD, LOADING, then LOAD_SUCCESS or LOAD_FAIL, and a video also
// SHOWING. Requests and time limits advance with the world's frames, so after most actions a test
// has to step the world before it can see the effect.
class AdmobPluginTest : public AdsWorld {
protected:
    AdmobPluginTest() {
        admob->cbLoadInterstitialTimeOut +=
            Delegate<void(IADPlugin*)>::Lambda([this](IADPlugin*) { ++interstitialTimeOuts; });
        admob->cbLoadRewardVideoTimeOut +=
            Delegate<void(IADPlugin*)>::Lambda([this](IADPlugin*) { ++videoTimeOuts; });
        admob->cbLoadInterstitialFailed += Delegate<void(IADPlugin*, const std::string&)>::Lambda(
            [this](IADPlugin*, const std::string& text) { interstitialFailure = text; });
        admob->cbLoadRewardVideoFailed += Delegate<void(IADPlugin*, const std::string&)>::Lambda(
            [this](IADPlugin*, const std::string& text) { videoFailure = text; });
    }

    int interstitialTimeOuts = 0;
    int videoTimeOuts = 0;
    std::string interstitialFailure;
    std::string videoFailure;
};

TEST_F(AdmobPluginTest, LoadsBothKindsOnlyOnceStartedWithTheAndroidUnits) {
    // Frames alone initialise the service, once, but request nothing: that takes StartRequestAD.
    world.StepFrames(3);
    EXPECT_EQ(service->initializedWith, std::vector<std::string>{"app-android"});
    EXPECT_TRUE(service->interstitials.empty());
    EXPECT_TRUE(service->video.loadUnits.empty());

    StartAds();
    // An assertion that ends the test, because lastInterstitial() on an empty list is undefined
    // behaviour.
    ASSERT_EQ(service->interstitials.size(), 1u);
    EXPECT_EQ(service->lastInterstitial().adUnitId, "interstitial-android");
    EXPECT_EQ(service->lastInterstitial().loads, 1);
    EXPECT_EQ(service->video.loadUnits, std::vector<std::string>{"video-android"});
    // One request object for each kind.
    EXPECT_EQ(service->defaultRequests, 2);
    EXPECT_EQ(admob->stateInterstitial(), AD_STATE::LOADING);
    EXPECT_FALSE(manager->isInterstitialReady());
    EXPECT_FALSE(manager->isRewardVideoReady());

    service->lastInterstitial().AnswerLoaded();
    service->video.AnswerLoaded();
    // Several frames, to show that a kind in LOAD_SUCCESS stays there and does not load again.
    world.StepFrames(3);
    EXPECT_EQ(admob->stateInterstitial(), AD_STATE::LOAD_SUCCESS);
    EXPECT_EQ(admob->stateRewardVideo(), AD_STATE::LOAD_SUCCESS);
    EXPECT_TRUE(manager->isInterstitialReady());
    EXPECT_TRUE(manager->isRewardVideoReady());
    EXPECT_EQ(videoLoaded, 1);
    EXPECT_EQ(service->interstitials.size(), 1u) << "a loaded ad is not requested again";
    EXPECT_TRUE(log.Contains(LogType::Log, "AdmobPlugin.OnInterstitialLoaded"));
    EXPECT_TRUE(log.Contains(LogType::Log, "AdmobPlugin.OnRewardVideoLoaded"));
}

TEST_F(AdmobPluginTest, AFailedLoadIsReportedAndRetriedOnlyAfterTwentySeconds) {
    StartAds();
    service->lastInterstitial().AnswerFailed("no fill");
    service->video.AnswerFailed("no fill");
    EXPECT_EQ(admob->stateInterstitial(), AD_STATE::LOAD_FAIL);
    EXPECT_EQ(admob->stateRewardVideo(), AD_STATE::LOAD_FAIL);
    // The plug-in builds this text from the sender and the service's error; listeners do not get
    // the bare "no fill".
    EXPECT_EQ(interstitialFailure, "sender=InterstitialAd args=no fill");
    EXPECT_EQ(videoFailure, "sender=RewardVideoAd args=no fill");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "AdmobPlugin.OnInterstitialFailed sender=InterstitialAd args=no fill"));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "AdmobPlugin.OnRewardVideoFailedToLoad sender=RewardVideoAd args=no fill"));

    world.Step(19.9);
    EXPECT_EQ(service->interstitials.size(), 1u);
    EXPECT_EQ(service->video.loadUnits.size(), 1u);
    // 19.9 + 0.2 = 20.1 s, so the two steps close in on the 20 s limit from both sides.
    world.Step(0.2);
    EXPECT_EQ(service->interstitials.size(), 2u);
    EXPECT_EQ(service->video.loadUnits.size(), 2u);
    EXPECT_EQ(admob->stateInterstitial(), AD_STATE::LOADING);
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "AdmobPlugin.ProcessRequestInterstitial: LOAD_FAIL time out, retry again."));
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "AdmobPlugin.ProcessRequestRewardVideo: LOAD_FAIL time out, retry again."));
    EXPECT_EQ(interstitialTimeOuts + videoTimeOuts, 0) << "a failure is not a time-out";
}

TEST_F(AdmobPluginTest, ALoadWithoutAnswerTimesOutAfterThirtySecondsAndIsRequestedAgain) {
    StartAds();
    world.Step(29.9);
    EXPECT_EQ(interstitialTimeOuts, 0);
    // 30.1 s after the request. The time-out and the new request both fall within this step:
    // unlike a failure, a time-out is not followed by a wait of 20 s.
    world.Step(0.2);
    EXPECT_EQ(interstitialTimeOuts, 1);
    EXPECT_EQ(videoTimeOuts, 1);
    EXPECT_EQ(service->interstitials.size(), 2u);
    EXPECT_EQ(service->video.loadUnits.size(), 2u);
    EXPECT_TRUE(log.Contains(LogType::Log, "AdmobPlugin.ProcessRequestInterstitial: LOADING time out."));
    EXPECT_TRUE(log.Contains(LogType::Log, "AdmobPlugin.ProcessRequestRewardVideo: LOADING time out."));
}

TEST_F(AdmobPluginTest, AnEmptyRewardUnitStaysLoadingAndTimesOutEveryThirtySeconds) {
    // Only the Android unit is emptied, since that is the one in use here. It has to happen before
    // the start, as the first request goes out one frame later.
    admob->SetRewardVideoId("", "video-ios");
    StartAds();
    // Time-outs fall at about 30, 60 and 90 s, which makes three; the 5 s left over keep the count
    // clear of the next one at 120 s.
    world.Step(95);
    EXPECT_EQ(videoTimeOuts, 3);
    EXPECT_TRUE(service->video.loadUnits.empty()) << "nothing is asked of the service without a unit";
    EXPECT_EQ(admob->stateRewardVideo(), AD_STATE::LOADING);
    EXPECT_EQ(interstitialTimeOuts, 3) << "the interstitial, never answered either, times out alike";
}

TEST_F(AdmobPluginTest, TimeOutsStandStillWhileTheGameIsPaused) {
    StartAds();
    Time::setTimeScale(0);
    // Twice the limit in real time, but no game time at all. The limit runs on game time, so the
    // full 30 s are still to come after the pause.
    world.Step(60);
    EXPECT_EQ(interstitialTimeOuts + videoTimeOuts, 0);
    Time::setTimeScale(1);
    world.Step(30.1);
    EXPECT_EQ(interstitialTimeOuts, 1);
    EXPECT_EQ(videoTimeOuts, 1);
}

TEST_F(AdmobPluginTest, AStoppedPluginRequestsNothing) {
    manager->AddADPlugin(admob);
    // StartAds() is not used here because it also steps a frame, and the requests would be out
    // before the plug-in is stopped.
    manager->StartRequestAD();
    admob->StopRequestAD();
    // Longer than both the 20 s retry and the 30 s time-out, so neither of them brings a request
    // back.
    world.Step(40);
    EXPECT_TRUE(service->interstitials.empty());
    EXPECT_TRUE(service->video.loadUnits.empty());
}

TEST_F(AdmobPluginTest, ADisabledPluginRequestsNothingUntilEnabled) {
    manager->AddADPlugin(admob);
    manager->StartRequestAD();
    admob->SetEnable(false);
    world.Step(40);
    EXPECT_TRUE(service->interstitials.empty());
    // Enabling is enough; the plug-in is still started, so the next frame sends the request
    // without a second StartRequestAD.
    admob->SetEnable(true);
    world.StepFrames(1);
    EXPECT_EQ(service->interstitials.size(), 1u);
}

TEST_F(AdmobPluginTest, AWatchedVideoPaysThenClosesAndTheNextOneLoads) {
    StartLoaded();
    manager->ShowRewardVideo();
    EXPECT_EQ(service->video.shows, 1);
    EXPECT_EQ(admob->stateRewardVideo(), AD_STATE::SHOWING);
    EXPECT_FALSE(manager->isRewardVideoReady());

    // The reward and the close are separate answers: paying leaves the close count at 0, and only
    // the close makes the video ready to load again.
    service->video.Reward();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(videoClosed, 0);
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "AdmobPlugin.OnRewardVideoRewarded sender=RewardVideoAd amount=5 type=coin"));
    service->video.Close();
    EXPECT_EQ(videoClosed, 1);
    EXPECT_EQ(admob->stateRewardVideo(), AD_STATE::READY_TO_LOAD);
    EXPECT_TRUE(log.Contains(LogType::Log, "AdmobPlugin.OnRewardVideoClosed"));
    world.StepFrames(1);
    EXPECT_EQ(service->video.loadUnits.size(), 2u);
}

// The close must neither pay nor be reported as the close of an interstitial, which has an event
// of its own.
TEST_F(AdmobPluginTest, AVideoClosedWithoutRewardOnlyReportsTheClose) {
    StartLoaded();
    manager->ShowRewardVideo();
    service->video.Close();
    EXPECT_EQ(videoClosed, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(interstitialClosed, 0);
}

TEST_F(AdmobPluginTest, AShownInterstitialIsReplacedAndItsCloseStillArrives) {
    StartLoaded();
    // Taken before the show, as lastInterstitial() will mean the replacement afterwards. The
    // reference stays valid because the service keeps every fake alive.
    FakeInterstitial& shown = service->lastInterstitial();
    manager->ShowInterstitialAD(false);
    EXPECT_EQ(shown.shows, 1);
    // An interstitial is ready to load again as soon as it is shown, while a video stays in
    // SHOWING until it closes. So two interstitials exist at once, and the old one must remain
    // connected for its close to arrive.
    EXPECT_EQ(admob->stateInterstitial(), AD_STATE::READY_TO_LOAD);
    world.StepFrames(1);
    ASSERT_EQ(service->interstitials.size(), 2u) << "the next one loads while this one shows";
    shown.Close();
    EXPECT_EQ(interstitialClosed, 1);
}

TEST_F(AdmobPluginTest, ShowingWhatIsNotLoadedDoesNothing) {
    StartAds();
    // Called on the plug-in directly, so that its own state check is tested and not the manager's
    // choice by readiness.
    admob->ShowInterstitialAD();
    admob->ShowRewardVideo();
    EXPECT_EQ(service->lastInterstitial().shows, 0);
    EXPECT_EQ(service->video.shows, 0);
    EXPECT_EQ(admob->stateRewardVideo(), AD_STATE::LOADING);
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "AdmobPlugin.ShowInterstitialAD: m_stateInterstitial is not LOAD_SUCCESS."));
}

}  // namespace
}  // namespace bg::test
