#pragma once
// The end of a match: the outcome, the gold earned, taken plainly or through a reward video for
// more, and then, on the hosting device, replay, continue or the next stage.
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgGameOver : public DlgBase {
    BG_COMPONENT(DlgGameOver)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgGameOver"}); }

    // The plain gold: counts as a video skipped.
    void OnBnGetCoin();
    // The video gold, paid when the video has been watched.
    void OnBnVideo();
    void OnBnReplay();
    void OnBnContinue();
    void OnBnNextLevel();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void UpdateTitle();
    void UpdateGold();
    void ShowRewardBtns();
    void ShowLevelBtns();
    void UpdateLevelBtns();

    WidgetRef<Image> m_imageWinBG{this, "WinBG"};
    WidgetRef<Text> m_textTitle{this, "Title"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Text> m_textHighScore{this, "HighScore"};
    WidgetRef<SceneObject> m_rewardBtns{this, "RewardBtns"};
    WidgetRef<SceneObject> m_levelBtns{this, "LevelBtns"};
    WidgetRef<Button> m_btnGetCoin{this, "BtnGetCoin"};
    WidgetRef<Button> m_btnVideo{this, "BtnVideo"};
    WidgetRef<Button> m_bnReplay{this, "BtnReplay"};
    WidgetRef<Button> m_bnContinue{this, "BtnContinue"};
    WidgetRef<Button> m_bnNextLevel{this, "BtnNextLevel"};
    WidgetRef<Text> m_textGetCoin{this, "Panel/RewardBtns/BtnGetCoin/Label"};
    WidgetRef<Text> m_textGetNTimesCoin{this, "Panel/RewardBtns/BtnVideo/Label"};
};

}  // namespace bg
