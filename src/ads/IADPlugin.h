#pragma once
// One ad network behind ADManager: keeps interstitials and reward videos loaded and shows them.
#include <cstdint>
#include <string>

#include "engine/Delegate.h"
#include "engine/Enum.h"

namespace bg {

#define BG_AD_TYPE(X) X(NONE, 0) X(GDT, 1) X(YOMOB, 2) X(ADMOB, 3)
BG_DEFINE_ENUM(AD_TYPE, BG_AD_TYPE)

class IADPlugin {
public:
    virtual ~IADPlugin() = default;

    // Each carries the plug-in; the failures also the error text.
    Event<IADPlugin*> cbLoadInterstitialSucess;
    Event<IADPlugin*> cbLoadInterstitialTimeOut;
    Event<IADPlugin*, const std::string&> cbLoadInterstitialFailed;
    Event<IADPlugin*> cbInterstitialClose;
    Event<IADPlugin*> cbLoadRewardVideoSucess;
    Event<IADPlugin*> cbLoadRewardVideoTimeOut;
    Event<IADPlugin*, const std::string&> cbLoadRewardVideoFailed;
    Event<IADPlugin*> cbGainRewardItem;
    Event<IADPlugin*> cbRewardVideoClose;

    virtual bool isInterstitialReady() const = 0;
    virtual bool isRewardVideoReady() const = 0;
    virtual void StartRequestAD() = 0;
    virtual void StopRequestAD() = 0;
    virtual void ShowInterstitialAD() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void SetEnable(bool bEnable) = 0;
    virtual AD_TYPE GetADType() const = 0;
};

}  // namespace bg
