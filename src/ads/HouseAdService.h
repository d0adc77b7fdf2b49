#pragma once
// The game's own ad service: it advertises the game's modes and features. Loads succeed after a
// short wall-clock delay; an interstitial is a full-screen panel whose close button appears after a
// few seconds; a reward video is a full-screen panel with a countdown that pays at its end and may be
// closed early without pay. Everything happens on the main thread; the panels run on unscaled time,
// so they work while the game is paused.
#include <memory>
#include <string>

#include "ads/IAdService.h"

namespace bg {

class HouseRewardVideoAd;

class HouseAdService final : public IAdService {
public:
    static constexpr int32_t kLoadMilliseconds = 1000;

    HouseAdService();
    ~HouseAdService() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    IRewardVideoAd& RewardVideo() override;
    AdRequest BuildDefaultRequest() override { return {}; }

private:
    std::shared_ptr<HouseRewardVideoAd> m_rewardVideo;
};

}  // namespace bg
