#pragma once
// The house service's reward video: a full-screen panel with a short looping animation, a progress
// bar and a countdown of m_videoSeconds of real time. At the end it pays and closes; closing it
// earlier pays nothing. Closing it in any way reports the close once.
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgHouseRewardVideo : public DlgBase {
    BG_COMPONENT(DlgHouseRewardVideo)
public:
    static auto Attributes() {
        return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgHouseRewardVideo"});
    }

    // Starts a showing; a showing still open is closed first, without pay.
    void Play(std::function<void()> onRewarded, std::function<void()> onClosed);
    void OnBnClose();

    float videoSeconds() const { return m_videoSeconds; }
    // Whole seconds left, as shown.
    int secondsLeft() const;

protected:
    void Awake() override;
    void OnExit() override;
    void Update() override;

private:
    void ShowProgress(double elapsed);
    void Finish();

    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    WidgetRef<Text> m_textCountdown{this, "Countdown"};
    WidgetRef<RectTransform> m_rtProgressFill{this, "Panel/Progress/Fill"};
    WidgetRef<RectTransform> m_rtArt{this, "Art"};
    float m_videoSeconds = 15;
    double m_tmStart = 0;
    std::function<void()> m_onRewarded;
    std::function<void()> m_onClosed;
};

}  // namespace bg
