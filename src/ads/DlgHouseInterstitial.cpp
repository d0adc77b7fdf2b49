/*
 * Shows one randomly chosen feature page and holds back the close button until a delay has passed.
 * Present starts the clock, Update refreshes the button and countdown, and each way out ends in
 * Finish, which calls the stored callback.
 */
#include "ads/DlgHouseInterstitial.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace bg {

void DlgHouseInterstitial::Awake() {
    if (Button* close = m_btnClose.get())
        close->onClick += Delegate<void()>(this, &DlgHouseInterstitial::OnBnClose);
}

void DlgHouseInterstitial::Present(std::function<void()> onClosed) {
    Finish();
    m_onClosed = std::move(onClosed);
    m_tmShown = Time::unscaledTime();
    ShowRandomFeature();
    RefreshClose();
}

void DlgHouseInterstitial::ShowRandomFeature() {
    SceneObject* features = m_features.get();
    // Without pages the previous index stays in m_feature, and Random::Int is never given an empty
    // range.
    if (!features || features->transform().childCount() == 0) return;
    const auto& pages = features->transform().children();
    m_feature = Random::Int(0, static_cast<int>(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->gameObject().SetActive(static_cast<int>(i) == m_feature);
}

bool DlgHouseInterstitial::isCloseShown() const {
    const Button* close = m_btnClose.get();
    return close && close->gameObject().activeSelf();
}

// A click counts only while the button is active, so the delay cannot be skipped by calling this
// early.
void DlgHouseInterstitial::OnBnClose() {
    if (isCloseShown()) CloseDialog();
}

void DlgHouseInterstitial::Update() {
    DlgBase::Update();
    // Above whatever the game opened meanwhile, as an ad overlay is.
    transform().SetAsLastSibling();
    RefreshClose();
}

void DlgHouseInterstitial::RefreshClose() {
    // With a delay of 3, 0.5 s after opening leaves 2.5, shown as "3"; at 2.2 s it shows "1". The
    // button appears only once left drops below 0.
    const double left = m_closeDelay - (Time::unscaledTime() - m_tmShown);
    const bool closable = left < 0;
    if (Button* close = m_btnClose.get()) close->gameObject().SetActive(closable);
    if (SceneObject* closeIn = m_objCloseIn.get()) closeIn->SetActive(!closable);
    if (Text* seconds = m_textCloseIn.get())
        seconds->setText(fmt::format("{0}", static_cast<int>(std::ceil(left))));
}

void DlgHouseInterstitial::OnExit() {
    DlgBase::OnExit();
    Finish();
}

void DlgHouseInterstitial::Finish() {
    // The callback is taken out of the member before it runs, so it fires once and may itself call
    // Present.
    if (auto onClosed = std::exchange(m_onClosed, nullptr)) onClosed();
}

BG_REGISTER_DIALOG(DlgHouseInterstitial, DlgBase, BG_FIELD(m_btnClose), BG_FIELD(m_objCloseIn),
                   BG_FIELD(m_textCloseIn), BG_FIELD(m_features), BG_FIELD(m_closeDelay))

}  // namespace bg
