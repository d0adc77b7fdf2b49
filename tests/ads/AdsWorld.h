#pragma once
// A headless world with the AdMob plug-in talking to a fake service, and counters on the manager's
// events.
#include <gtest/gtest.h>

#include <memory>

#include "FakeAdService.h"
#include "TestWorld.h"
#include "ads/ADManager.h"
#include "ads/AdmobPlugin.h"

namespace bg::test {

class AdsWorld : public ::testing::Test {
protected:
    AdsWorld() {
        auto fake = std::make_unique<FakeAdService>();
        service = fake.get();
        admob->SetAdService(std::move(fake));
        admob->SetAppId("app-android", "app-ios");
        admob->SetInterstitialId("interstitial-android", "interstitial-ios");
        admob->SetRewardVideoId("video-android", "video-ios");
        manager->cbRewardVideoLoaded += Delegate<void()>::Lambda([this] { ++videoLoaded; });
        manager->cbGainRewardItem += Delegate<void()>::Lambda([this] { ++rewards; });
        manager->cbInterstitialClose += Delegate<void()>::Lambda([this] { ++interstitialClosed; });
        manager->cbRewardVideoClose += Delegate<void()>::Lambda([this] { ++videoClosed; });
    }

    // The plug-in as the only one, started; its first requests go out in the frame after.
    void StartAds() {
        manager->AddADPlugin(admob);
        manager->StartRequestAD();
        world.StepFrames(1);
    }
    // Started, with both kinds loaded.
    void StartLoaded() {
        StartAds();
        service->lastInterstitial().AnswerLoaded();
        service->video.AnswerLoaded();
    }

    TestWorld world;
    LogCapture log;
    AdmobPlugin* admob = AdmobPlugin::Instance();
    ADManager* manager = ADManager::Instance();
    FakeAdService* service = nullptr;
    int videoLoaded = 0;
    int rewards = 0;
    int interstitialClosed = 0;
    int videoClosed = 0;
};

}  // namespace bg::test
