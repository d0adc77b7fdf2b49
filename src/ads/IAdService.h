#pragma once
// The ad network as the AdMob plug-in sees it: initialise, one interstitial object per unit, the
// single reward-video object and a default request. The game ships a built-in house service
// (HouseAdService); tests use a fake. Every event is raised on the main thread.
#include <memory>
#include <string>

#include "engine/Delegate.h"

namespace bg {

// What a load asks the network for; the default request asks for nothing in particular.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<IInterstitialAd*> cbLoaded;
    Event<IInterstitialAd*, const std::string&> cbFailedToLoad;  // the network's error message
    Event<IInterstitialAd*> cbOpening;
    Event<IInterstitialAd*> cbClosed;
    Event<IInterstitialAd*> cbLeftApplication;
};

class IRewardVideoAd {
public:
    virtual ~IRewardVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<IRewardVideoAd*> cbLoaded;
    Event<IRewardVideoAd*, const std::string&> cbFailedToLoad;  // the network's error message
    Event<IRewardVideoAd*> cbOpening;
    Event<IRewardVideoAd*> cbStarted;
    Event<IRewardVideoAd*, const AdReward&> cbRewarded;
    Event<IRewardVideoAd*> cbClosed;
    Event<IRewardVideoAd*> cbLeftApplication;
};

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // A shown interstitial stays alive until it has closed, even when its owner has let it go.
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual IRewardVideoAd& RewardVideo() = 0;
    virtual AdRequest BuildDefaultRequest() = 0;
};

}  // namespace bg
