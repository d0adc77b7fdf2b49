/*
 * Offers the gold in GlobalData::normalGold, either taken as it is or as a larger amount for
 * watching a video. OnEnable fills in both amounts and sets the video button by whether a video is
 * ready, and an ad event enables it later if one loads while the dialog is open. Taking pays at
 * once, whereas the video path stores its amount in GlobalData::rewardGold and starts the video.
 */
#include "ui/DlgOfflineReward.h"

#include "ads/ADManager.h"
#include "ads/CustomAnalytics.h"
#include "progress/CommonFunction.h"
#include "progress/GameFuncEconomy.h"
#include "progress/StringDataMgr.h"
#include "ui/GameFuncUi.h"
#include "ui/UIFunc.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"
#include "world/RoleSprite.h"

namespace bg {

void DlgOfflineReward::Awake() {
    if (Button* b = m_btnTake.get()) b->onClick += Delegate<void()>(this, &DlgOfflineReward::OnBnTake);
    if (Button* b = m_btnRewardVideo.get())
        b->onClick += Delegate<void()>(this, &DlgOfflineReward::OnBnVideo);
    if (Button* b = m_btnClose.get()) b->onClick += Delegate<void()>(this, &DlgOfflineReward::OnBnClose);
    // The coin picture does not depend on the amount, so it is set once here and not on each
    // opening.
    if (Image* coin = m_imageGold.get())
        coin->setSprite(RoleSprite::Instance().GetMapItemSprite(MAP_ITEM::ITEM_GOLD));
}

void DlgOfflineReward::OnEnable() {
    if (Text* text = m_title.get())
        text->setText(StringDataMgr::GetString(CommonFunction::Instance()->IsFirstTimeRun()
                                                   ? StringDataMgr::DlgOffReward_Title1
                                                   : StringDataMgr::DlgOffReward_Title2));
    if (Text* text = m_textGold.get()) text->setText(std::to_string(GlobalData::normalGold));
    if (Text* text = m_textGetCoin.get())
        text->setText(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, GlobalData::normalGold));
    // CalcRewardGold is used both here and in OnBnVideo, so the amount shown and the amount
    // recorded follow the same rule.
    const int videoGold = GameFunc::CalcRewardGold();
    if (Text* text = m_textGetNTimesCoin.get())
        text->setText(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, videoGold));
    // "×3" only where it is so: below the video's least amount the video pays more than three times.
    if (SceneObject* badge = m_badgeNTimes.get()) badge->SetActive(videoGold == 3 * GlobalData::normalGold);
    // The zoom ends at the player's UI size.
    UIManager::ApplyUIScale(*this);
    // The size must be applied before this call, because the zoom takes the panel's scale at that
    // moment as its goal.
    if (RectTransform* panel = m_rtPanel.get()) UIFunc::ZoomIn(panel, kZoomSeconds, nullptr, Ease::InOutSine);
    ADManager* ads = ADManager::Instance();
    if (Button* b = m_btnRewardVideo.get()) {
        // A video loaded before the dialog opened raises no further event.
        b->setInteractable(ads->isRewardVideoReady());
        GameFunc::AddVideoButtonNonInteractableHint(&b->transform());
    }
    ads->cbRewardVideoLoaded += Delegate<void()>(this, &DlgOfflineReward::OnRewardVideoLoaded);
}

void DlgOfflineReward::OnDisable() {
    // The ad manager may be destroyed first on shutdown, so the handler is removed only while an
    // instance exists.
    if (ADManager::HasInstance())
        ADManager::Instance()->cbRewardVideoLoaded -=
            Delegate<void()>(this, &DlgOfflineReward::OnRewardVideoLoaded);
}

void DlgOfflineReward::OnRewardVideoLoaded() {
    if (Button* b = m_btnRewardVideo.get()) b->setInteractable(true);
}

void DlgOfflineReward::OnBnTake() {
    // The gold is added before the amount is cleared, because the amount is read from that same
    // variable. Once it is zero, a second press would add nothing.
    GameFunc::AddGold(GlobalData::normalGold);
    GlobalData::normalGold = 0;
    CustomAnalytics::LogGetOfflineCoin();
    CloseDialog();
}

void DlgOfflineReward::OnBnVideo() {
    // Without a video the gold would wait for a close that never comes.
    if (!ADManager::Instance()->isRewardVideoReady()) {
        GameFunc::OnVideoNotReadyClick();
        return;
    }
    // The amount is recorded before the video starts, so it is in place whenever the video
    // finishes.
    GlobalData::rewardGold = GameFunc::CalcRewardGold();
    ADManager::Instance()->ShowRewardVideo();
    CustomAnalytics::LogGetOffline3TimesCoin();
    CloseDialog();
}

BG_REGISTER_DIALOG(DlgOfflineReward, DlgBase, BG_FIELD(m_title), BG_FIELD(m_textGold), BG_FIELD(m_imageGold),
                   BG_FIELD(m_btnRewardVideo), BG_FIELD(m_btnTake), BG_FIELD(m_btnClose),
                   BG_FIELD(m_textGetCoin), BG_FIELD(m_textGetNTimesCoin), BG_FIELD(m_badgeNTimes),
                   BG_FIELD(m_rtPanel))

}  // namespace bg
