#pragma once
// A stand-in network: every ad is ready, every video pays; loads "finish" a second later.
#include "ads/IADPlugin.h"

namespace bg {

class DummyADPlugin final : public IADPlugin {
public:
    static DummyADPlugin& Instance();

    bool isInterstitialReady() const override { return true; }
    bool isRewardVideoReady() const override { return true; }
    void StartRequestAD() override;
    void StopRequestAD() override { m_bStart = false; }
    // Raises the interstitial load success a second later.
    void ShowInterstitialAD() override;
    // Raises the video load success a second later and the reward two seconds later; never a close.
    void ShowRewardVideo() override;
    void SetEnable(bool bEnable) override { m_bEnable = bEnable; }
    AD_TYPE GetADType() const override { return AD_TYPE::NONE; }

    bool isStarted() const { return m_bStart; }
    bool isEnabled() const { return m_bEnable; }

private:
    static constexpr int32_t kLoadMilliseconds = 1000;
    static constexpr int32_t kRewardMilliseconds = 2000;

    bool m_bStart = false;
    bool m_bEnable = true;
};

}  // namespace bg
