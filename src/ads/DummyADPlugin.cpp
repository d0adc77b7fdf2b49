/*
 * Imitates an ad network by raising the load and reward events from delayed calls, without loading
 * or displaying anything.
 */
#include "ads/DummyADPlugin.h"

#include "core/DelayInvoke.h"
#include "engine/DeviceScope.h"

namespace bg {

DummyADPlugin& DummyADPlugin::Instance() {
    return DeviceScope::Instance<DummyADPlugin>([] { return new DummyADPlugin(); });
}

void DummyADPlugin::StartRequestAD() {
    m_bStart = true;
    DelayInvoke::Instance()->InvokeDelayTime(kLoadMilliseconds, [this] {
        cbLoadInterstitialSucess(this);
        cbLoadRewardVideoSucess(this);
    });
}

void DummyADPlugin::ShowInterstitialAD() {
    DelayInvoke::Instance()->InvokeDelayTime(kLoadMilliseconds, [this] { cbLoadInterstitialSucess(this); });
}

// Both delays start together, so the reward comes 2000 ms after the call, not 1000 + 2000.
void DummyADPlugin::ShowRewardVideo() {
    DelayInvoke::Instance()->InvokeDelayTime(kLoadMilliseconds, [this] { cbLoadRewardVideoSucess(this); });
    DelayInvoke::Instance()->InvokeDelayTime(kRewardMilliseconds, [this] { cbGainRewardItem(this); });
}

}  // namespace bg
