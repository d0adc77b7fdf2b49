/*
 * Keeps a list of ad plug-ins, starts their loading, picks a ready one when an ad is to be shown
 * and passes closes and rewards on to its own listeners. Plug-ins and ratios go in first, because
 * StartRequestAD sorts the list by ratio and the order then decides who is started, asked and
 * fallen back on. In priority mode only the front plug-in is started, and later ones join when
 * interstitial failures pile up; otherwise all start at once and ratios weigh the choice. Failure
 * counts are kept per ad type and shared by starting, success and failure handling.
 */
#include "ads/ADManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"

namespace bg {

// Only the pointer is stored and nothing here deletes it, so the plug-in must outlive its use by
// the manager.
void ADManager::AddADPlugin(IADPlugin* plugin) {
    if (plugin) m_listADPlugin.push_back(plugin);
}

// ChooseShower reads a changed ratio at its next call, but the list order changes only at the next
// StartRequestAD.
void ADManager::SetADRatio(AD_TYPE adType, int32_t nRatio) {
    m_dictADRatio[adType] = nRatio;
}

int32_t ADManager::RatioOf(AD_TYPE adType) const {
    const auto it = m_dictADRatio.find(adType);
    return it == m_dictADRatio.end() ? 0 : it->second;
}

void ADManager::StartRequestAD() {
    if (m_listADPlugin.empty()) return;
    if (m_listADPlugin.size() >= 2) {
        // The highest ratio comes first; a stable sort leaves equal ratios in the order they were
        // added.
        std::stable_sort(m_listADPlugin.begin(), m_listADPlugin.end(), [this](IADPlugin* a, IADPlugin* b) {
            return RatioOf(a->GetADType()) > RatioOf(b->GetADType());
        });
    }
    if (m_bPriorityMode) {
        StartADPlugin(m_listADPlugin.front());
        return;
    }
    for (IADPlugin* plugin : m_listADPlugin)
        StartADPlugin(plugin);
}

namespace {

template <typename... Args>
void Subscribe(Event<IADPlugin*, Args...>& event, Delegate<void(IADPlugin*, Args...)> handler) {
    // A plug-in started again after failures elsewhere must not report everything twice.
    if (!event.Contains(handler)) event += std::move(handler);
}

}  // namespace

// Handlers are attached before the request, so an event raised during StartRequestAD already
// reaches them.
void ADManager::StartADPlugin(IADPlugin* plugin) {
    Subscribe(plugin->cbLoadInterstitialSucess, {this, &ADManager::OnLoadInterstitialSucess});
    Subscribe(plugin->cbLoadInterstitialTimeOut, {this, &ADManager::OnLoadInterstitialTimeOut});
    Subscribe(plugin->cbLoadInterstitialFailed, {this, &ADManager::OnLoadInterstitialFailed});
    Subscribe(plugin->cbInterstitialClose, {this, &ADManager::OnInterstitialClose});
    Subscribe(plugin->cbLoadRewardVideoSucess, {this, &ADManager::OnLoadRewardVideoSucess});
    Subscribe(plugin->cbLoadRewardVideoTimeOut, {this, &ADManager::OnLoadRewardVideoTimeOut});
    Subscribe(plugin->cbLoadRewardVideoFailed, {this, &ADManager::OnLoadRewardVideoFailed});
    Subscribe(plugin->cbGainRewardItem, {this, &ADManager::OnGainRewardItem});
    Subscribe(plugin->cbRewardVideoClose, {this, &ADManager::OnRewardVideoClose});
    plugin->StartRequestAD();
    // This entry is also what switches counting on: OnInterstitialFailure ignores a type that has
    // none.
    m_continuousFailedTimes[plugin->GetADType()] = 0;
    Log::Info("ADManager.StartADPlugin adType={0}", EnumName(plugin->GetADType()));
}

// Outside priority mode each ready plug-in rolls its own ratio in list order, so ratios are
// chances in turn, not shares. With 50, 30 and 20 all ready, the first is shown 50% of the time,
// the second 0.5 * 0.3 = 15%, and the last takes the remaining 35% without a roll.
IADPlugin* ADManager::ChooseShower(bool (IADPlugin::*ready)() const) const {
    if (m_bPriorityMode) {
        for (IADPlugin* plugin : m_listADPlugin)
            if ((plugin->*ready)()) return plugin;
        return nullptr;
    }
    for (size_t i = 0; i < m_listADPlugin.size(); ++i) {
        IADPlugin* plugin = m_listADPlugin[i];
        if (!(plugin->*ready)()) continue;
        const int32_t ratio = RatioOf(plugin->GetADType());
        if (ratio >= 100 || (ratio > 0 && Random::Chance(static_cast<float>(ratio) / 100.f))) return plugin;
        if (i + 1 == m_listADPlugin.size()) return plugin;
    }
    // Reached when the last plug-in is not ready and the earlier ready ones lost their rolls: the
    // first ready one is shown rather than none.
    for (IADPlugin* plugin : m_listADPlugin)
        if ((plugin->*ready)()) return plugin;
    return nullptr;
}

// bForce skips only the minimum interval, not the enable switch. The interval restarts after a
// forced show too, but not when no plug-in was ready, so that call costs no waiting time.
void ADManager::ShowInterstitialAD(bool bForce) {
    if (!m_bEnable || m_listADPlugin.empty()) return;
    if (!bForce && !m_timeoutShowInterstitial.IsTimeOut(static_cast<float>(m_nMinInterstitialInterval)))
        return;
    IADPlugin* plugin = ChooseShower(&IADPlugin::isInterstitialReady);
    if (!plugin) return;
    plugin->ShowInterstitialAD();
    m_timeoutShowInterstitial.Start();
}

void ADManager::ShowRewardVideo() {
    if (!m_bEnable || m_listADPlugin.empty()) return;
    if (IADPlugin* plugin = ChooseShower(&IADPlugin::isRewardVideoReady)) plugin->ShowRewardVideo();
}

bool ADManager::isRewardVideoReady() const {
    return std::any_of(m_listADPlugin.begin(), m_listADPlugin.end(),
                       [](const IADPlugin* p) { return p->isRewardVideoReady(); });
}

bool ADManager::isInterstitialReady() const {
    return std::any_of(m_listADPlugin.begin(), m_listADPlugin.end(),
                       [](const IADPlugin* p) { return p->isInterstitialReady(); });
}

// Once a type reaches the limit, its successor in the list is started, and again on each further
// failure until a load succeeds. In a list A, B, C, failures of A start B and those of B start C;
// C has no successor.
void ADManager::OnInterstitialFailure(IADPlugin* plugin) {
    const AD_TYPE adType = plugin->GetADType();
    auto count = m_continuousFailedTimes.find(adType);
    if (count == m_continuousFailedTimes.end()) return;
    const int32_t failures = ++count.value();
    if (failures < MAX_CONTINUOUS_FAIL_TIMES || m_listADPlugin.size() < 2) return;
    const auto first = std::find_if(m_listADPlugin.begin(), m_listADPlugin.end(),
                                    [adType](const IADPlugin* p) { return p->GetADType() == adType; });
    if (first != m_listADPlugin.end() && std::next(first) != m_listADPlugin.end())
        StartADPlugin(*std::next(first));
}

// Resetting here makes the count one of consecutive failures.
void ADManager::OnLoadInterstitialSucess(IADPlugin* plugin) {
    m_continuousFailedTimes[plugin->GetADType()] = 0;
}

void ADManager::OnLoadInterstitialTimeOut(IADPlugin* plugin) {
    OnInterstitialFailure(plugin);
}

void ADManager::OnLoadInterstitialFailed(IADPlugin* plugin, const std::string&) {
    OnInterstitialFailure(plugin);
}

void ADManager::OnInterstitialClose(IADPlugin*) {
    cbInterstitialClose();
}

void ADManager::OnLoadRewardVideoSucess(IADPlugin*) {
    cbRewardVideoLoaded();
}

// Reward video failures are not counted, so they never start the next plug-in.
void ADManager::OnLoadRewardVideoTimeOut(IADPlugin*) {}

void ADManager::OnLoadRewardVideoFailed(IADPlugin*, const std::string&) {}

void ADManager::OnGainRewardItem(IADPlugin*) {
    cbGainRewardItem();
}

void ADManager::OnRewardVideoClose(IADPlugin*) {
    cbRewardVideoClose();
}

// Plug-ins and ratios are not among these fields; they arrive through AddADPlugin and SetADRatio.
BG_REGISTER_COMPONENT(ADManager, Component, BG_FIELD(m_bEnable), BG_FIELD(m_bPriorityMode),
                      BG_FIELD(m_nMinInterstitialInterval))

}  // namespace bg
