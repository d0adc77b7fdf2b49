/*
 * Shows the running game's time, score, lives and gold, and badges for what the hero has. Lives,
 * score and gold are redrawn when their message arrives, while time and hero are polled in every
 * Update. OnEnable subscribes first and then draws everything once, since the messages only tell
 * of later changes. The menu, store and reward buttons each pause the game under their own
 * PAUSE_TYPE before opening a dialog; the bar itself never lifts those pauses.
 */
#include "ui/DlgStatusBar.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "ads/ADManager.h"
#include "ads/CustomAnalytics.h"
#include "core/MessageHelper.h"
#include "engine/ui/Tween.h"
#include "net/GameFunc.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgContinue.h"
#include "ui/DlgMenu.h"
#include "ui/DlgStore.h"
#include "ui/UIManager.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

void SetNumber(Text* text, int value) {
    if (text) text->setText(std::to_string(value));
}

void SetShown(const WidgetRef<SceneObject>& badge, bool shown) {
    if (SceneObject* go = badge.get()) go->SetActive(shown);
}

// A badge with its number, hidden without one.
void ShowBadge(const WidgetRef<SceneObject>& badge, const WidgetRef<Text>& num,
               std::optional<std::string> value) {
    // The badge is switched in either case, but its text is written only when there is a value, so
    // a hidden badge keeps its last number.
    SetShown(badge, value.has_value());
    if (Text* text = num.get(); text && value) text->setText(std::move(*value));
}

}  // namespace

// Joins the mode's name and the map's with a dot. Mode and map kind are independent: ENDLESS with
// a custom map "Cave" gives the endless wording, then "Cave", and the stage number is ignored. Any
// mode other than ENDLESS and VERSUS takes the stage wording.
std::string DlgStatusBar::MapTitle(GAME_MODE mode, bool isStage, int stage, const std::string& customMap) {
    const std::string_view modeKey = mode == GAME_MODE::ENDLESS  ? StringDataMgr::ModeEndless
                                     : mode == GAME_MODE::VERSUS ? StringDataMgr::ModeVersus
                                                                 : StringDataMgr::ModeStage;
    const std::string map =
        isStage ? StringDataMgr::GetString(StringDataMgr::MapTitleStage, stage) : customMap;
    return fmt::format("{0} · {1}", StringDataMgr::GetString(modeKey), map);
}

void DlgStatusBar::UpdateHero() {
    if (Text* text = m_textStage.get())
        text->setText(MapTitle(GlobalData::gameMode, GlobalData::lastLoadIsStage, GlobalData::lastLoadStage,
                               GlobalData::lastLoadCustomMap));
    const Role* hero = RoleMgr::Instance().GetHero();
    // A cast from null gives null, so without a hero both bomb badges are hidden. A hero that is
    // not a BomberMan hides them too but still shows its speed.
    const auto* bomber = dynamic_cast<const BomberMan*>(hero);
    using Shown = std::optional<std::string>;
    ShowBadge(m_badgeBombs, m_textBombs, bomber ? Shown(std::to_string(bomber->GetBombNum())) : std::nullopt);
    ShowBadge(m_badgeBombLen, m_textBombLen,
              bomber ? Shown(std::to_string(bomber->GetBombLen())) : std::nullopt);
    // The g format drops trailing zeros: 4.0 reads "4" and 4.5 reads "4.5".
    ShowBadge(m_badgeSpeed, m_textSpeed, hero ? Shown(fmt::format("{:g}", hero->moveSpeed())) : std::nullopt);
    // Answers false without a hero, which switches off the item badges below.
    const auto holds = [hero](MAP_ITEM item) { return hero && hero->HasItem(item); };
    SetShown(m_badgePassWall, holds(MAP_ITEM::ITEM_PASS_WALL));
    SetShown(m_badgePassBomb, holds(MAP_ITEM::ITEM_PASS_BOMB));
    SetShown(m_badgePassStone, holds(MAP_ITEM::ITEM_PASS_STONE));
    SetShown(m_badgeShield, holds(MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE));
    // Whole seconds up, so that the badge reads 1 until the very end.
    const float invincible = hero ? hero->InvincibleTimeLeft() : 0;
    ShowBadge(m_badgeInvincible, m_textInvincible,
              invincible > 0 ? Shown(std::to_string(static_cast<int>(std::ceil(invincible)))) : std::nullopt);
}

std::string DlgStatusBar::FormatTime(float timeLeft) {
    // The cast drops the fraction, so 125.9 becomes 125 seconds and reads "2:05". Only the seconds
    // are padded: 600 reads "10:00".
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
    // The button's state is drawn by UpdateAwardItem below for a video that is ready already; this
    // callback covers one that loads later.
    ADManager::Instance()->cbRewardVideoLoaded += Delegate<void()>(this, &DlgStatusBar::OnRewardVideoLoaded);
    UpdateLife();
    UpdateScore();
    UpdateAwardItem();
    UpdateGold();
    UpdateHero();
}

void DlgStatusBar::OnDisable() {
    MessageHelper::RemoveListener(MessageName::UPDATE_LIFE,
                                  MessageHandler<>(this, &DlgStatusBar::UpdateLife));
    MessageHelper::RemoveListener(MessageName::UPDATE_SCORE,
                                  MessageHandler<>(this, &DlgStatusBar::UpdateScore));
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD,
                                  MessageHandler<>(this, &DlgStatusBar::UpdateGold));
    // Asked first because the ad manager may already be gone when the bar is disabled, and then
    // there is nothing to unsubscribe from.
    if (ADManager::HasInstance())
        ADManager::Instance()->cbRewardVideoLoaded -=
            Delegate<void()>(this, &DlgStatusBar::OnRewardVideoLoaded);
}

void DlgStatusBar::Update() {
    DlgBase::Update();
    if (Text* text = m_textTime.get()) text->setText(FormatTime(Game::Instance()->GetLeftTime()));
    UpdateHero();
}

void DlgStatusBar::UpdateLife() {
    SetNumber(m_textLife.get(), Game::Instance()->GetLife());
}

void DlgStatusBar::UpdateScore() {
    int score = 0, kill = 0;
    // Fills both numbers by reference; the bar shows only the score.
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
    // Without a video the button stays visible but cannot be pressed.
    btn->setInteractable(ready);
    if (!ready) return;
    auto* rect = btn->GetComponent<RectTransform>();
    if (!rect) return;
    // A swing still running is stopped and the button set upright first. A new punch started
    // halfway through the old one would otherwise begin from a tilted button.
    Tween::Kill(*rect);
    rect->transform().setLocalRotation(Quaternion::identity);
    Tween::PunchRotation(*rect, Vector3(0, 0, 15), 1, 5, 1);
}

void DlgStatusBar::OnRewardVideoLoaded() {
    // The callback may run after the bar has been destroyed. It therefore captures a Ref, checked
    // when it runs, and not the bare this pointer.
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
    // Asked again at the click, since the button only reflects the state at the last
    // UpdateAwardItem and the video may have gone since. Nothing is paused or opened in that case.
    if (!ADManager::Instance()->isRewardVideoReady()) return;
    GameFunc::PauseGame(PAUSE_TYPE::WATCH_AD, true);
    // Opened before the video is shown, so the dialog is already in place while the video plays.
    UIManager::Instance().OpenDialog<DlgContinue>();
    ADManager::Instance()->ShowRewardVideo();
}

void DlgStatusBar::OnBnStore() {
    GameFunc::PauseGame(PAUSE_TYPE::OPEN_STORE, true);
    UIManager::Instance().OpenDialog<DlgStore>();
    CustomAnalytics::LogOpenStoreDialog();
}

BG_REGISTER_DIALOG(DlgStatusBar, DlgBase, BG_FIELD(m_textTime), BG_FIELD(m_textGold), BG_FIELD(m_textScore),
                   BG_FIELD(m_textLife), BG_FIELD(m_btnAwardItem), BG_FIELD(m_btnMenu), BG_FIELD(m_btnStore),
                   BG_FIELD(m_textStage), BG_FIELD(m_badgeBombs), BG_FIELD(m_textBombs),
                   BG_FIELD(m_badgeBombLen), BG_FIELD(m_textBombLen), BG_FIELD(m_badgeSpeed),
                   BG_FIELD(m_textSpeed), BG_FIELD(m_badgePassWall), BG_FIELD(m_badgePassBomb),
                   BG_FIELD(m_badgePassStone), BG_FIELD(m_badgeShield), BG_FIELD(m_badgeInvincible),
                   BG_FIELD(m_textInvincible))

}  // namespace bg
