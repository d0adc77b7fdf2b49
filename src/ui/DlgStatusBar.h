#pragma once
// The strip over the match: time left, lives, score and gold, the menu and store buttons, and the
// reward-video button, which shakes when a video is ready and the last reward is long enough ago.
// Under it a row of badges: the map and mode, then what the hero has (bombs, blast length, speed,
// the pass items and the shield it holds, invincibility with its seconds left), true every frame.
#include <string>

#include "map/GameMode.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgStatusBar : public DlgBase {
    BG_COMPONENT(DlgStatusBar)
public:
    // Stays up during play: the keys steer the game, not a focus in it.
    bool TakesKeyFocus() const override { return false; }
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgStatusBar"}); }

    // Whole minutes and the remaining whole seconds of the time left: 125.7 gives "2:05".
    static std::string FormatTime(float timeLeft);
    // "Campaign · Stage 3", "Endless · castle": the mode and the map in the device's language.
    static std::string MapTitle(GAME_MODE mode, bool isStage, int stage, const std::string& customMap);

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
    void UpdateHero();
    void OnRewardVideoLoaded();

    WidgetRef<Text> m_textTime{this, "Time"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Text> m_textScore{this, "Score"};
    WidgetRef<Text> m_textLife{this, "Life"};
    WidgetRef<Button> m_btnAwardItem{this, "BtnAwardItem"};
    WidgetRef<Button> m_btnMenu{this, "BtnMenu"};
    WidgetRef<Button> m_btnStore{this, "BtnStore"};
    WidgetRef<Text> m_textStage{this, "Hero/Stage/Text"};
    WidgetRef<SceneObject> m_badgeBombs{this, "Hero/Bombs"};
    WidgetRef<Text> m_textBombs{this, "Hero/Bombs/Num"};
    WidgetRef<SceneObject> m_badgeBombLen{this, "Hero/BombLen"};
    WidgetRef<Text> m_textBombLen{this, "Hero/BombLen/Num"};
    WidgetRef<SceneObject> m_badgeSpeed{this, "Hero/Speed"};
    WidgetRef<Text> m_textSpeed{this, "Hero/Speed/Num"};
    WidgetRef<SceneObject> m_badgePassWall{this, "Hero/PassWall"};
    WidgetRef<SceneObject> m_badgePassBomb{this, "Hero/PassBomb"};
    WidgetRef<SceneObject> m_badgePassStone{this, "Hero/PassStone"};
    WidgetRef<SceneObject> m_badgeShield{this, "Hero/Shield"};
    WidgetRef<SceneObject> m_badgeInvincible{this, "Hero/Invincible"};
    WidgetRef<Text> m_textInvincible{this, "Hero/Invincible/Num"};
};

}  // namespace bg
