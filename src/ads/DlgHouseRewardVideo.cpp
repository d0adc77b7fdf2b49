/*
 * Plays a timed animation in place of a video, then pays the reward and closes. Play stores two
 * callbacks and the start time; Update drives the progress and ends the showing. Finish drops an
 * unpaid reward and reports the close.
 */
#include "ads/DlgHouseRewardVideo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace bg {

void DlgHouseRewardVideo::Awake() {
    if (Button* close = m_btnClose.get())
        close->onClick += Delegate<void()>(this, &DlgHouseRewardVideo::OnBnClose);
}

void DlgHouseRewardVideo::Play(std::function<void()> onRewarded, std::function<void()> onClosed) {
    Finish();
    m_onRewarded = std::move(onRewarded);
    m_onClosed = std::move(onClosed);
    m_tmStart = Time::unscaledTime();
    ShowProgress(0);
}

// Rounds up: with 15 s, 4.2 s elapsed leaves 10.8 and gives 11. Past the end it stays at 0.
int DlgHouseRewardVideo::secondsLeft() const {
    const double left = m_videoSeconds - (Time::unscaledTime() - m_tmStart);
    return std::max(0, static_cast<int>(std::ceil(left)));
}

void DlgHouseRewardVideo::OnBnClose() {
    // Early: the reward is forfeited.
    m_onRewarded = nullptr;
    CloseDialog();
}

void DlgHouseRewardVideo::Update() {
    DlgBase::Update();
    transform().SetAsLastSibling();
    // A stored close callback marks a running showing; without one the animation and the clock
    // check are skipped.
    if (!m_onClosed) return;
    const double elapsed = Time::unscaledTime() - m_tmStart;
    ShowProgress(elapsed);
    if (elapsed < m_videoSeconds) return;
    // Must come before CloseDialog, since Finish clears m_onRewarded; emptying it first means the
    // reward is paid once.
    if (auto onRewarded = std::exchange(m_onRewarded, nullptr)) onRewarded();
    CloseDialog();
}

void DlgHouseRewardVideo::ShowProgress(double elapsed) {
    // 3.75 s of 15 fills a quarter of the bar; a length of zero or less counts as full and avoids
    // the division.
    const float fraction =
        m_videoSeconds > 0 ? std::clamp(static_cast<float>(elapsed / m_videoSeconds), 0.f, 1.f) : 1.f;
    if (RectTransform* fill = m_rtProgressFill.get()) fill->setAnchorMax(Vector2(fraction, 1));
    if (Text* countdown = m_textCountdown.get()) countdown->setText(fmt::format("{0}", secondsLeft()));
    // The "video": the badge breathes and sways, a beat a second.
    if (RectTransform* art = m_rtArt.get()) {
        // Scale swings between 0.92 and 1.08 once a second, peaking at 0.25 s; the tilt uses half
        // the phase, so it swings 6 degrees each way over two seconds.
        const double phase = 2 * std::numbers::pi * elapsed;
        const float scale = 1.f + 0.08f * static_cast<float>(std::sin(phase));
        art->transform().setLocalScale(Vector3(scale, scale, 1));
        art->transform().setLocalEulerAngles(Vector3(0, 0, 6.f * static_cast<float>(std::sin(phase / 2))));
    }
}

void DlgHouseRewardVideo::OnExit() {
    DlgBase::OnExit();
    Finish();
}

void DlgHouseRewardVideo::Finish() {
    m_onRewarded = nullptr;
    if (auto onClosed = std::exchange(m_onClosed, nullptr)) onClosed();
}

BG_REGISTER_DIALOG(DlgHouseRewardVideo, DlgBase, BG_FIELD(m_btnClose), BG_FIELD(m_textCountdown),
                   BG_FIELD(m_rtProgressFill), BG_FIELD(m_rtArt), BG_FIELD(m_videoSeconds))

}  // namespace bg
