#include "ui/DlgStatusBar.h"

#include <fmt/format.h>

#include "ads/ADManager.h"
#include "ads/CustomAnalytics.h"
#include "core/MessageHelper.h"
#include "engine/ui/Tween.h"
#include "net/GameFunc.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgContinue.h"
#include "ui/DlgMenu.h"
#include "ui/DlgStore.h"
#include "ui/UIManager.h"
#include "world/Game.h"

namespace bg {
namespace {

void SetNumber(Text* text, int value) {
    if (text) text->setText(std::to_string(value));
}

}  // namespace

std::string DlgStatusBar::FormatTime(float timeLeft) {
    const int seconds = static_cast<int>(timeLeft);
    return fmt::format("{0}:{1:02}", seconds / 60, seconds % 60);
}

void DlgStatusBar::Awake() {
    if (Button* b = m_btnMenu.get()) b->onClick += Delegate<void()>(this, &DlgStatusBar::OnBnMenu);
    if (Button* b = m_btnAwardItem.get()) b->onClick += Delegate<void()>(this, &DlgStatusBar::OnBnAwardItem);
    if (Button* b = m_btnStore.get()) b->onClick += Delegate<void()>(this, &DlgStatusBar::OnBnStore);
}

void DlgStatusBar::OnEnable() {
    MessageHelper::AddListener(MessageName::UPDATE_LIFE, MessageHandler<>(this, &DlgStatusBar::UpdateLife));
    MessageHelper::AddListener(MessageName::UPDATE_SCORE, MessageHandler<>(this, &DlgStatusBar::UpdateScore));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(this, &DlgStatusBar::UpdateGold));
    ADManager::Instance()->cbRewardVideoLoaded += Delegate<void()>(this, &DlgStatusBar::OnRewardVideoLoaded);
    UpdateLife();
    UpdateScore();
    UpdateAwardItem();
    UpdateGold();
}

void DlgStatusBar::OnDisable() {
    MessageHelper::RemoveListener(MessageName::UPDATE_LIFE,
                                  MessageHandler<>(this, &DlgStatusBar::UpdateLife));
    MessageHelper::RemoveListener(MessageName::UPDATE_SCORE,
                                  MessageHandler<>(this, &DlgStatusBar::UpdateScore));
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD,
                                  MessageHandler<>(this, &DlgStatusBar::UpdateGold));
    if (ADManager::HasInstance())
        ADManager::Instance()->cbRewardVideoLoaded -=
            Delegate<void()>(this, &DlgStatusBar::OnRewardVideoLoaded);
}

void DlgStatusBar::Update() {
    DlgBase::Update();
    if (Text* text = m_textTime.get()) text->setText(FormatTime(Game::Instance()->GetLeftTime()));
}

void DlgStatusBar::UpdateLife() {
    SetNumber(m_textLife.get(), Game::Instance()->GetLife());
}

void DlgStatusBar::UpdateScore() {
    int score = 0, kill = 0;
    Game::Instance()->GetScore(score, kill);
    SetNumber(m_textScore.get(), score);
}

void DlgStatusBar::UpdateGold() {
    SetNumber(m_textGold.get(), UserDataMgr::Instance().goldAmount());
}

void DlgStatusBar::UpdateAwardItem() {
    Button* btn = m_btnAwardItem.get();
    if (!btn) return;
    const bool ready = ADManager::Instance()->isRewardVideoReady();
    btn->setInteractable(ready);
    if (!ready) return;
    auto* rect = btn->GetComponent<RectTransform>();
    if (!rect) return;
    Tween::Kill(*rect);
    rect->transform().setLocalRotation(Quaternion::identity);
    Tween::PunchRotation(*rect, Vector3(0, 0, 15), 1, 5, 1);
}

void DlgStatusBar::OnRewardVideoLoaded() {
    Ref<DlgStatusBar> self(this);
    Game::Instance()->WaitForRewardCDInterval([self] {
        if (DlgStatusBar* bar = self.get()) bar->UpdateAwardItem();
    });
}

void DlgStatusBar::OnBnMenu() {
    GameFunc::PauseGame(PAUSE_TYPE::OPEN_MENU, true);
    UIManager::Instance().OpenDialog<DlgMenu>();
}

void DlgStatusBar::OnBnAwardItem() {
    if (!ADManager::Instance()->isRewardVideoReady()) return;
    GameFunc::PauseGame(PAUSE_TYPE::WATCH_AD, true);
    UIManager::Instance().OpenDialog<DlgContinue>();
    ADManager::Instance()->ShowRewardVideo();
}

void DlgStatusBar::OnBnStore() {
    GameFunc::PauseGame(PAUSE_TYPE::OPEN_STORE, true);
    UIManager::Instance().OpenDialog<DlgStore>();
    CustomAnalytics::LogOpenStoreDialog();
}

BG_REGISTER_DIALOG(DlgStatusBar, DlgBase, BG_FIELD(m_textTime), BG_FIELD(m_textGold), BG_FIELD(m_textScore),
                   BG_FIELD(m_textLife), BG_FIELD(m_btnAwardItem), BG_FIELD(m_btnMenu), BG_FIELD(m_btnStore))

}  // namespace bg
