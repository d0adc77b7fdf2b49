/*
 * Runs two small state machines, one for the interstitial and one for the reward video, each
 * stepped once per Update. A request sets LOADING and starts a timer; the service answers through
 * the handlers, which set LOAD_SUCCESS or LOAD_FAIL and pass the event on to the plug-in's own
 * listeners. Start must have run before anything is requested, because it makes sure a service
 * exists and hooks up the reward video. Until StartRequestAD is called, Update does nothing. The
 * service keeps one reward video for its whole life, while a new interstitial object is created
 * for each request.
 */
#include "ads/AdmobPlugin.h"

#include <fmt/format.h>

#include "ads/HouseAdService.h"
#include "core/AppSettings.h"
#include "engine/Log.h"

namespace bg {

namespace {
// How the service's objects appear in the failure texts.
constexpr const char* kInterstitialSender = "InterstitialAd";
constexpr const char* kRewardVideoSender = "RewardVideoAd";
}  // namespace

void AdmobPlugin::Configure(const AppSettings& settings) {
    SetAppId(settings.androidAppId(), settings.iosAppId());
    SetInterstitialId(settings.androidInterstitialId(), settings.iosInterstitialId());
    SetRewardVideoId(settings.androidRewardVideoId(), settings.iosRewardVideoId());
}

// Takes ownership of the service. The first one set wins, even before Start: a later one is
// refused and destroyed on return, since swapping would leave the reward-video handlers attached
// to the old service.
void AdmobPlugin::SetAdService(std::unique_ptr<IAdService> service) {
    if (m_adService) {
        Log::Error("AdmobPlugin.SetAdService: the ad service is already running; the new one is ignored.");
        return;
    }
    m_adService = std::move(service);
}

void AdmobPlugin::SetAppId(std::string android, std::string ios) {
    m_androidAppId = std::move(android);
    m_iosAppId = std::move(ios);
}

void AdmobPlugin::SetInterstitialId(std::string android, std::string ios) {
    m_androidInterstitialId = std::move(android);
    m_iosInterstitialId = std::move(ios);
}

void AdmobPlugin::SetRewardVideoId(std::string android, std::string ios) {
    m_androidRewardVideoId = std::move(android);
    m_iosRewardVideoId = std::move(ios);
}

void AdmobPlugin::Start() {
    if (!m_adService) m_adService = std::make_unique<HouseAdService>();
    m_adService->Initialize(m_androidAppId);
    // Attached once here, not per request, because every load reuses the same reward video object;
    // adding the handlers again would report each event twice.
    IRewardVideoAd& video = m_adService->RewardVideo();
    video.cbLoaded += {this, &AdmobPlugin::OnRewardVideoLoaded};
    video.cbFailedToLoad += {this, &AdmobPlugin::OnRewardVideoFailedToLoad};
    video.cbOpening += {this, &AdmobPlugin::OnRewardVideoOpening};
    video.cbStarted += {this, &AdmobPlugin::OnRewardVideoStarted};
    video.cbRewarded += {this, &AdmobPlugin::OnRewardVideoRewarded};
    video.cbClosed += {this, &AdmobPlugin::OnRewardVideoClosed};
    video.cbLeftApplication += {this, &AdmobPlugin::OnRewardVideoLeftApplication};
}

// Puts both kinds back to READY_TO_LOAD whatever their state, so the next enabled Update requests
// both anew, even if an ad was already loaded.
void AdmobPlugin::StartRequestAD() {
    m_bStart = true;
    m_stateInterstitial = AD_STATE::READY_TO_LOAD;
    m_stateRewardVideo = AD_STATE::READY_TO_LOAD;
}

void AdmobPlugin::Update() {
    if (!m_bEnable || !m_bStart) return;
    ProcessRequestInterstitial();
    ProcessRequestRewardVideo();
}

// Waits or requests, depending on the state. With the default interval of 20, a load that fails at
// 100 s is retried in the first Update after the timer runs out, at about 120 s.
void AdmobPlugin::ProcessRequestInterstitial() {
    switch (m_stateInterstitial) {
        case AD_STATE::LOAD_FAIL:
            if (!m_timeoutInterstitialFailed.IsTimeOut(m_tmFailedRetryInterval)) return;
            Log::Info("AdmobPlugin.ProcessRequestInterstitial: LOAD_FAIL time out, retry again.");
            RequestInterstitial();
            return;
        case AD_STATE::LOADING:
            if (!m_timeoutInterstitialLoading.IsTimeOut(m_tmLoadingTimeOut)) return;
            Log::Info("AdmobPlugin.ProcessRequestInterstitial: LOADING time out.");
            // Reported before the new request, which restarts the loading timer; a service that
            // stays silent therefore causes one report per m_tmLoadingTimeOut, not one per frame.
            cbLoadInterstitialTimeOut(this);
            RequestInterstitial();
            return;
        case AD_STATE::READY_TO_LOAD:
            RequestInterstitial();
            return;
        case AD_STATE::LOAD_SUCCESS:
        case AD_STATE::SHOWING:
            return;
    }
}

// Same steps as for the interstitial, with its own timers, so a failure of one kind does not delay
// the other. SHOWING waits here: no new video is requested until the close handler leaves that
// state.
void AdmobPlugin::ProcessRequestRewardVideo() {
    switch (m_stateRewardVideo) {
        case AD_STATE::LOAD_FAIL:
            if (!m_timeoutRewardFailed.IsTimeOut(m_tmFailedRetryInterval)) return;
            Log::Info("AdmobPlugin.ProcessRequestRewardVideo: LOAD_FAIL time out, retry again.");
            RequestRewardVideo();
            return;
        case AD_STATE::LOADING:
            if (!m_timeoutRewardLoading.IsTimeOut(m_tmLoadingTimeOut)) return;
            Log::Info("AdmobPlugin.ProcessRequestRewardVideo: LOADING time out.");
            cbLoadRewardVideoTimeOut(this);
            RequestRewardVideo();
            return;
        case AD_STATE::READY_TO_LOAD:
            RequestRewardVideo();
            return;
        case AD_STATE::LOAD_SUCCESS:
        case AD_STATE::SHOWING:
            return;
    }
}

// State and timer are set before LoadAd, and the handlers are attached before it too. If a service
// answers inside LoadAd, the answer is then heard and its state is not overwritten with LOADING.
void AdmobPlugin::RequestInterstitial() {
    m_stateInterstitial = AD_STATE::LOADING;
    m_timeoutInterstitialLoading.Start();
    // Without a unit the request stays unanswered, so the loading time-out keeps reporting it.
    if (m_androidInterstitialId.empty()) return;
    // A shown interstitial is kept alive by the service until it closes; its close still reaches us.
    m_interstitial = m_adService->CreateInterstitial(m_androidInterstitialId);
    m_interstitial->cbLoaded += {this, &AdmobPlugin::OnInterstitialLoaded};
    m_interstitial->cbOpening += {this, &AdmobPlugin::OnInterstitialOpening};
    m_interstitial->cbClosed += {this, &AdmobPlugin::OnInterstitialClosed};
    m_interstitial->cbLeftApplication += {this, &AdmobPlugin::OnInterstitialLeaveApp};
    m_interstitial->cbFailedToLoad += {this, &AdmobPlugin::OnInterstitialFailed};
    m_interstitial->LoadAd(m_adService->BuildDefaultRequest());
}

void AdmobPlugin::RequestRewardVideo() {
    m_stateRewardVideo = AD_STATE::LOADING;
    m_timeoutRewardLoading.Start();
    // As with the interstitial, an empty unit leaves the state at LOADING, and the time-out
    // reports it.
    if (m_androidRewardVideoId.empty()) return;
    m_adService->RewardVideo().LoadAd(m_adService->BuildDefaultRequest(), m_androidRewardVideoId);
}

bool AdmobPlugin::isInterstitialReady() const {
    return m_stateInterstitial == AD_STATE::LOAD_SUCCESS && m_interstitial && m_interstitial->IsLoaded();
}

// The state is tested first for a reason: LOAD_SUCCESS is set only by a handler attached in Start,
// so m_adService is known to exist when it is used.
bool AdmobPlugin::isRewardVideoReady() const {
    return m_stateRewardVideo == AD_STATE::LOAD_SUCCESS && m_adService->RewardVideo().IsLoaded();
}

void AdmobPlugin::ShowInterstitialAD() {
    if (!m_bEnable || !m_bStart) return;
    if (m_stateInterstitial != AD_STATE::LOAD_SUCCESS) {
        Log::Info("AdmobPlugin.ShowInterstitialAD: m_stateInterstitial is not LOAD_SUCCESS.");
        return;
    }
    // The next frame loads the following one.
    m_stateInterstitial = AD_STATE::READY_TO_LOAD;
    // If the ad is no longer loaded, nothing is shown, but the state has already gone back to
    // READY_TO_LOAD, so a fresh one is requested.
    if (m_interstitial && m_interstitial->IsLoaded()) m_interstitial->Show();
}

void AdmobPlugin::ShowRewardVideo() {
    if (m_stateRewardVideo != AD_STATE::LOAD_SUCCESS) return;
    IRewardVideoAd& video = m_adService->RewardVideo();
    if (!video.IsLoaded()) return;
    // Before showing: a service may close the video before Show returns.
    m_stateRewardVideo = AD_STATE::SHOWING;
    video.Show();
}

// The state changes before listeners are told, so one that asks isInterstitialReady at once sees
// the new state.
void AdmobPlugin::OnInterstitialLoaded(IInterstitialAd*) {
    m_stateInterstitial = AD_STATE::LOAD_SUCCESS;
    cbLoadInterstitialSucess(this);
    Log::Info("AdmobPlugin.OnInterstitialLoaded");
}

// Starts the retry timer that ProcessRequestInterstitial waits on. An error "no fill" reaches
// listeners as "sender=InterstitialAd args=no fill".
void AdmobPlugin::OnInterstitialFailed(IInterstitialAd*, const std::string& error) {
    m_stateInterstitial = AD_STATE::LOAD_FAIL;
    m_timeoutInterstitialFailed.Start();
    const std::string text = fmt::format("sender={0} args={1}", kInterstitialSender, error);
    cbLoadInterstitialFailed(this, text);
    Log::Error("AdmobPlugin.OnInterstitialFailed " + text);
}

void AdmobPlugin::OnInterstitialOpening(IInterstitialAd*) {}

// Leaves the state alone: ShowInterstitialAD has already released it, and the following ad may be
// loading or loaded by now.
void AdmobPlugin::OnInterstitialClosed(IInterstitialAd*) {
    cbInterstitialClose(this);
}

void AdmobPlugin::OnInterstitialLeaveApp(IInterstitialAd*) {
    Log::Info("AdmobPlugin.OnInterstitialLeaveApp sender={0} args={1}", kInterstitialSender, "");
}

void AdmobPlugin::OnRewardVideoLoaded(IRewardVideoAd*) {
    m_stateRewardVideo = AD_STATE::LOAD_SUCCESS;
    cbLoadRewardVideoSucess(this);
    Log::Info("AdmobPlugin.OnRewardVideoLoaded");
}

void AdmobPlugin::OnRewardVideoFailedToLoad(IRewardVideoAd*, const std::string& error) {
    m_stateRewardVideo = AD_STATE::LOAD_FAIL;
    m_timeoutRewardFailed.Start();
    const std::string text = fmt::format("sender={0} args={1}", kRewardVideoSender, error);
    cbLoadRewardVideoFailed(this, text);
    Log::Error("AdmobPlugin.OnRewardVideoFailedToLoad " + text);
}

void AdmobPlugin::OnRewardVideoOpening(IRewardVideoAd*) {}

void AdmobPlugin::OnRewardVideoStarted(IRewardVideoAd*) {}

// The state stays SHOWING until the close arrives. Listeners get only the plug-in; the amount and
// type go to the log.
void AdmobPlugin::OnRewardVideoRewarded(IRewardVideoAd*, const AdReward& reward) {
    cbGainRewardItem(this);
    Log::Info("AdmobPlugin.OnRewardVideoRewarded sender={0} amount={1} type={2}", kRewardVideoSender,
              reward.amount, reward.type);
}

void AdmobPlugin::OnRewardVideoClosed(IRewardVideoAd*) {
    // Reached whether or not the video paid. Set before the listeners run, this lets the next
    // Update load another video.
    m_stateRewardVideo = AD_STATE::READY_TO_LOAD;
    Log::Info("AdmobPlugin.OnRewardVideoClosed");
    cbRewardVideoClose(this);
}

void AdmobPlugin::OnRewardVideoLeftApplication(IRewardVideoAd*) {
    Log::Info("AdmobPlugin.OnRewardVideoLeftApplication sender={0} args={1}", kRewardVideoSender, "");
}

BG_REGISTER_COMPONENT(AdmobPlugin, Component, BG_FIELD(m_androidAppId), BG_FIELD(m_iosAppId),
                      BG_FIELD(m_androidInterstitialId), BG_FIELD(m_iosInterstitialId),
                      BG_FIELD(m_androidRewardVideoId), BG_FIELD(m_iosRewardVideoId),
                      BG_FIELD(m_tmFailedRetryInterval), BG_FIELD(m_tmLoadingTimeOut))

}  // namespace bg
