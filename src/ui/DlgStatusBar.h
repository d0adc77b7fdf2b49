#pragma once
// The strip over the match: time left, lives, score and gold, the menu and store buttons, and the
// reward-video button, which shakes when a video is ready and the last reward is long enough ago.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgStatusBar : public DlgBase {
    BG_COMPONENT(DlgStatusBar)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgStatusBar"}); }

    // Whole minutes and the remaining whole seconds of the time left: 125.7 gives "2:05".
    static std::string FormatTime(float timeLeft);

    void OnBnMenu();
    void OnBnAwardItem();
    void OnBnStore();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void UpdateLife();
    void UpdateScore();
    void UpdateGold();
    void UpdateAwardItem();
    void OnRewardVideoLoaded();

    WidgetRef<Text> m_textTime{this, "Time"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Text> m_textScore{this, "Score"};
    WidgetRef<Text> m_textLife{this, "Life"};
    WidgetRef<Button> m_btnAwardItem{this, "BtnAwardItem"};
    WidgetRef<Button> m_btnMenu{this, "BtnMenu"};
    WidgetRef<Button> m_btnStore{this, "BtnStore"};
};

}  // namespace bg
