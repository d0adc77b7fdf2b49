#pragma once
// The plug-in of the mobile ad network, over the ad-service interface (the built-in house service
// unless start-up sets another): keeps one interstitial and the reward video loaded, retries a
// failed load after m_tmFailedRetryInterval and a silent one after m_tmLoadingTimeOut (game time).
#include <memory>
#include <string>

#include "ads/IADPlugin.h"
#include "ads/IAdService.h"
#include "core/SceneSingleton.h"
#include "core/TimeOut.h"
#include "engine/ComponentRegistry.h"
#include "engine/Enum.h"

namespace bg {

class AppSettings;

#define BG_AD_STATE(X) X(READY_TO_LOAD, 0) X(LOADING, 1) X(LOAD_SUCCESS, 2) X(LOAD_FAIL, 3) X(SHOWING, 4)

class AdmobPlugin : public SceneSingleton<AdmobPlugin>, public IADPlugin {
    BG_COMPONENT(AdmobPlugin)
public:
    BG_DEFINE_MEMBER_ENUM(AD_STATE, BG_AD_STATE)

    // The identifiers of the application settings.
    void Configure(const AppSettings& settings);
    // The service to talk to instead of the house service; only before the component starts.
    void SetAdService(std::unique_ptr<IAdService> service);

    void SetAppId(std::string android, std::string ios);
    void SetInterstitialId(std::string android, std::string ios);
    void SetRewardVideoId(std::string android, std::string ios);

    bool isInterstitialReady() const override;
    bool isRewardVideoReady() const override;
    void StartRequestAD() override;
    void StopRequestAD() override { m_bStart = false; }
    void ShowInterstitialAD() override;
    void ShowRewardVideo() override;
    void SetEnable(bool bEnable) override { m_bEnable = bEnable; }
    AD_TYPE GetADType() const override { return AD_TYPE::ADMOB; }

    AD_STATE stateInterstitial() const { return m_stateInterstitial; }
    AD_STATE stateRewardVideo() const { return m_stateRewardVideo; }

protected:
    void Start() override;
    void Update() override;

private:
    void InitService();
    void ProcessRequestInterstitial();
    void ProcessRequestRewardVideo();
    void RequestInterstitial();
    void RequestRewardVideo();

    void OnInterstitialLoaded(IInterstitialAd* sender);
    void OnInterstitialFailed(IInterstitialAd* sender, const std::string& error);
    void OnInterstitialOpening(IInterstitialAd* sender);
    void OnInterstitialClosed(IInterstitialAd* sender);
    void OnInterstitialLeaveApp(IInterstitialAd* sender);

    void OnRewardVideoLoaded(IRewardVideoAd* sender);
    void OnRewardVideoFailedToLoad(IRewardVideoAd* sender, const std::string& error);
    void OnRewardVideoOpening(IRewardVideoAd* sender);
    void OnRewardVideoStarted(IRewardVideoAd* sender);
    void OnRewardVideoRewarded(IRewardVideoAd* sender, const AdReward& reward);
    void OnRewardVideoClosed(IRewardVideoAd* sender);
    void OnRewardVideoLeftApplication(IRewardVideoAd* sender);

    std::string m_androidAppId;
    std::string m_iosAppId;
    std::string m_androidInterstitialId;
    std::string m_iosInterstitialId;
    std::string m_androidRewardVideoId;
    std::string m_iosRewardVideoId;

    float m_tmFailedRetryInterval = 20;
    float m_tmLoadingTimeOut = 30;
    TimeOut m_timeoutInterstitialFailed;
    TimeOut m_timeoutInterstitialLoading;
    TimeOut m_timeoutRewardFailed;
    TimeOut m_timeoutRewardLoading;

    std::unique_ptr<IAdService> m_adService;
    std::shared_ptr<IInterstitialAd> m_interstitial;
    bool m_bEnable = true;
    bool m_bStart = false;
    AD_STATE m_stateInterstitial = AD_STATE::READY_TO_LOAD;
    AD_STATE m_stateRewardVideo = AD_STATE::READY_TO_LOAD;
};

}  // namespace bg
