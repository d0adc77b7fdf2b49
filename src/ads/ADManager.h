#pragma once
// The one place the game asks for ads: holds the ad plug-ins, starts their loading, picks the one
// that shows an ad, keeps interstitials apart and passes the plug-ins' events on.
//
// Start-up:
//   AdmobPlugin* admob = AdmobPlugin::Instance();
//   admob->Configure(AppSettings::Instance());   // unit identifiers; the house service by default
//   ADManager* ads = ADManager::Instance();
//   ads->AddADPlugin(admob);
//   ads->StartRequestAD();
#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

#include "ads/IADPlugin.h"
#include "core/SceneSingleton.h"
#include "core/TimeOut.h"
#include "engine/ComponentRegistry.h"

namespace bg {

class ADManager : public SceneSingleton<ADManager> {
    BG_COMPONENT(ADManager)
public:
    static constexpr int32_t MAX_CONTINUOUS_FAIL_TIMES = 3;

    // Appends a plug-in; none is ignored. The plug-in must outlive the manager's use of it.
    void AddADPlugin(IADPlugin* plugin);
    // Percent weight of a network when choosing who shows.
    void SetADRatio(AD_TYPE adType, int32_t nRatio);
    bool isPriorityMode() const { return m_bPriorityMode; }
    void setPriorityMode(bool bPriorityMode) { m_bPriorityMode = bPriorityMode; }
    int32_t minInterstitialInterval() const { return m_nMinInterstitialInterval; }
    void setMinInterstitialInterval(int32_t seconds) { m_nMinInterstitialInterval = seconds; }
    void SetEnable(bool bEnable) { m_bEnable = bEnable; }

    void StartRequestAD();
    // Refused while less than minInterstitialInterval() seconds have passed since the last one,
    // unless forced.
    void ShowInterstitialAD(bool bForce);
    void ShowRewardVideo();

    bool isRewardVideoReady() const;
    bool isInterstitialReady() const;

    Event<> cbRewardVideoLoaded;
    Event<> cbGainRewardItem;
    Event<> cbInterstitialClose;
    Event<> cbRewardVideoClose;

private:
    void StartADPlugin(IADPlugin* plugin);
    int32_t RatioOf(AD_TYPE adType) const;
    // The plug-in that shows an ad of the kind `ready` tells, or none.
    IADPlugin* ChooseShower(bool (IADPlugin::*ready)() const) const;
    void OnInterstitialFailure(IADPlugin* plugin);

    void OnLoadInterstitialSucess(IADPlugin* plugin);
    void OnLoadInterstitialTimeOut(IADPlugin* plugin);
    void OnLoadInterstitialFailed(IADPlugin* plugin, const std::string& error);
    void OnInterstitialClose(IADPlugin* plugin);
    void OnLoadRewardVideoSucess(IADPlugin* plugin);
    void OnLoadRewardVideoTimeOut(IADPlugin* plugin);
    void OnLoadRewardVideoFailed(IADPlugin* plugin, const std::string& error);
    void OnGainRewardItem(IADPlugin* plugin);
    void OnRewardVideoClose(IADPlugin* plugin);

    std::vector<IADPlugin*> m_listADPlugin;
    tsl::ordered_map<AD_TYPE, int32_t> m_dictADRatio;
    tsl::ordered_map<AD_TYPE, int32_t> m_continuousFailedTimes;
    bool m_bEnable = true;
    bool m_bPriorityMode = false;
    int32_t m_nMinInterstitialInterval = 60;
    TimeOut m_timeoutShowInterstitial;
};

}  // namespace bg
