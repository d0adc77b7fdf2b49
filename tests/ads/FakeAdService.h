/*
 * Stands in for an ad network in the plug-in tests: it records what the plug-in asks for and
 * answers only when a test calls an Answer, Reward or Close method. Those methods raise the same
 * events a real ad would, and the plug-in listens to them. Each interstitial is a new object,
 * whereas one video object serves every load.
 */
#pragma once
// An ad service whose every answer the test gives: loads stay silent until answered.
#include <memory>
#include <string>
#include <vector>

#include "ads/IAdService.h"

namespace bg::test {

class FakeInterstitial final : public IInterstitialAd {
public:
    explicit FakeInterstitial(std::string unit) : adUnitId(std::move(unit)) {}
    void LoadAd(const AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    // Showing uses the ad up. It counts even when nothing is loaded, so a show at the wrong moment
    // is visible to the test.
    void Show() override {
        ++shows;
        loaded = false;
    }

    void AnswerLoaded() {
        // Set before the event, so that a listener asking IsLoaded() already gets true.
        loaded = true;
        cbLoaded(this);
    }
    void AnswerFailed(const std::string& error) { cbFailedToLoad(this, error); }
    void Close() { cbClosed(this); }

    std::string adUnitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;
};

class FakeRewardVideo final : public IRewardVideoAd {
public:
    // The same object is loaded again and again, so the length of this list is the number of
    // loads.
    void LoadAd(const AdRequest&, const std::string& adUnitId) override { loadUnits.push_back(adUnitId); }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        ++shows;
        loaded = false;
    }

    void AnswerLoaded() {
        loaded = true;
        cbLoaded(this);
    }
    void AnswerFailed(const std::string& error) { cbFailedToLoad(this, error); }
    void Reward() { cbRewarded(this, AdReward{"coin", 5}); }
    void Close() { cbClosed(this); }

    std::vector<std::string> loadUnits;
    int shows = 0;
    bool loaded = false;
};

class FakeAdService final : public IAdService {
public:
    void Initialize(const std::string& appId) override { initializedWith.push_back(appId); }
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
        interstitials.push_back(std::make_shared<FakeInterstitial>(adUnitId));
        return interstitials.back();
    }
    IRewardVideoAd& RewardVideo() override { return video; }
    AdRequest BuildDefaultRequest() override {
        ++defaultRequests;
        return {};
    }

    // Needs at least one interstitial to have been made.
    FakeInterstitial& lastInterstitial() { return *interstitials.back(); }

    std::vector<std::string> initializedWith;
    // Every interstitial made, kept alive so that old ones can still answer.
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    FakeRewardVideo video;
    int defaultRequests = 0;
};

}  // namespace bg::test
