#pragma once
// Shown at start-up when gold waits from the time away (or for the first start): take it plainly,
// or watch a reward video for the larger amount.
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgOfflineReward : public DlgBase {
    BG_COMPONENT(DlgOfflineReward)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgOfflineReward"}); }

    // Take and Close both pay the plain gold.
    void OnBnTake();
    void OnBnVideo();
    void OnBnClose() { OnBnTake(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr float kZoomSeconds = 0.4f;
    void OnRewardVideoLoaded();

    WidgetRef<Text> m_title{this, "Title"};
    WidgetRef<Text> m_textGold{this, "Gold"};
    WidgetRef<Image> m_imageGold{this, "Coin"};
    WidgetRef<Button> m_btnRewardVideo{this, "BtnVideo"};
    WidgetRef<Button> m_btnTake{this, "BtnTake"};
    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    WidgetRef<Text> m_textGetCoin{this, "Panel/BtnTake/Label"};
    WidgetRef<Text> m_textGetNTimesCoin{this, "Panel/BtnVideo/Label"};
    WidgetRef<SceneObject> m_badgeNTimes{this, "Panel/BtnVideo/Badge"};
    WidgetRef<RectTransform> m_rtPanel{this, "Panel"};
};

}  // namespace bg
