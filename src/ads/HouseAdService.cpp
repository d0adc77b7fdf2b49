/*
 * Stands in for an ad network with a timer and two of the game's own panels. For both kinds of ad,
 * LoadAd schedules OnLoaded, which sets the loaded flag and raises cbLoaded; Show then spends that
 * flag and raises the later events, partly through callbacks handed to the panel. A Show without a
 * finished load returns silently, so an ad has to be loaded again before it is shown again. The
 * reward video is one object held by the service, while interstitials are handed to the caller.
 */
#include "ads/HouseAdService.h"

#include "ads/DlgHouseInterstitial.h"
#include "ads/DlgHouseRewardVideo.h"
#include "core/DelayInvoke.h"
#include "engine/Log.h"
#include "ui/UIManager.h"

namespace bg {

namespace {

// Answers a load after the service's delay, unless the ad has gone meanwhile.
template <typename Ad>
void LoadLater(const std::shared_ptr<Ad>& ad) {
    DelayInvoke::Instance()->InvokeDelayTime(HouseAdService::kLoadMilliseconds,
                                             [weak = std::weak_ptr<Ad>(ad)] {
                                                 if (auto self = weak.lock()) self->OnLoaded();
                                             });
}

class HouseInterstitialAd final : public IInterstitialAd,
                                  public std::enable_shared_from_this<HouseInterstitialAd> {
public:
    // shared_from_this needs an ad already owned by a shared_ptr, which CreateInterstitial
    // provides. Calls are not merged: two loads raise cbLoaded twice.
    void LoadAd(const AdRequest&) override { LoadLater(shared_from_this()); }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override {
        if (!m_loaded) return;
        // Spent before cbOpening, so a handler that calls Show again returns at the check above
        // instead of opening a second panel.
        m_loaded = false;
        cbOpening(this);
        DlgHouseInterstitial* dlg = UIManager::Instance().OpenDialog<DlgHouseInterstitial>();
        if (!dlg) {
            Log::Warning("HouseAdService: the interstitial panel cannot open; it counts as closed.");
            // cbOpening has already gone out, so the close must follow or a listener waiting for
            // it would wait forever.
            cbClosed(this);
            return;
        }
        // The panel keeps the ad alive until it has reported the close.
        dlg->Present([self = shared_from_this()] { self->cbClosed(self.get()); });
    }

    void OnLoaded() {
        m_loaded = true;
        cbLoaded(this);
    }

private:
    bool m_loaded = false;
};

}  // namespace

class HouseRewardVideoAd final : public IRewardVideoAd,
                                 public std::enable_shared_from_this<HouseRewardVideoAd> {
public:
    void LoadAd(const AdRequest&, const std::string&) override { LoadLater(shared_from_this()); }
    bool IsLoaded() const override { return m_loaded; }
    void Show() override {
        if (!m_loaded) return;
        m_loaded = false;
        cbOpening(this);
        DlgHouseRewardVideo* dlg = UIManager::Instance().OpenDialog<DlgHouseRewardVideo>();
        if (!dlg) {
            Log::Warning(
                "HouseAdService: the reward video panel cannot open; it counts as closed unwatched.");
            cbClosed(this);
            return;
        }
        // Raised before Play, so it precedes a reward or a close reported by the panel.
        cbStarted(this);
        // Weak, unlike the interstitial's capture: the service owns this ad, and once it is gone
        // the panel's callbacks do nothing.
        const std::weak_ptr<HouseRewardVideoAd> weak = weak_from_this();
        dlg->Play(
            [weak] {
                if (auto self = weak.lock()) self->cbRewarded(self.get(), AdReward{"reward", 1});
            },
            [weak] {
                if (auto self = weak.lock()) self->cbClosed(self.get());
            });
    }

    void OnLoaded() {
        m_loaded = true;
        cbLoaded(this);
    }

private:
    bool m_loaded = false;
};

// make_shared needs the complete class, so this constructor has to stay below its definition.
HouseAdService::HouseAdService() : m_rewardVideo(std::make_shared<HouseRewardVideoAd>()) {}

HouseAdService::~HouseAdService() = default;

void HouseAdService::Initialize(const std::string& appId) {
    Log::Info("HouseAdService: serving the game's own ads for {0}.", appId);
}

std::shared_ptr<IInterstitialAd> HouseAdService::CreateInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitialAd>();
}

IRewardVideoAd& HouseAdService::RewardVideo() {
    return *m_rewardVideo;
}

}  // namespace bg
