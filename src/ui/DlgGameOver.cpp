/*
 * Shows how a match ended and leads the player through two groups of buttons. OnEnable refills the
 * texts from GlobalData and Game and shows the reward group. Taking the gold, plainly or by video,
 * switches to the level group, whose buttons depend on host, mode and outcome. The level handlers
 * check the host again before they call Game, since only the device with an active server may
 * restart or change the match.
 */
#include "ui/DlgGameOver.h"

#include "ads/ADManager.h"
#include "ads/CustomAnalytics.h"
#include "net/NetworkMgr.h"
#include "progress/GameFuncEconomy.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "progress/UserScoreMgr.h"
#include "ui/GameFuncUi.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// True while this device's server is active; a device that only joined a match gets false.
bool IsHost() {
    return NetworkMgr::Instance().server().active();
}

// Does nothing when the template lacks the button, so callers need no null check.
void SetShown(const WidgetRef<Button>& btn, bool shown) {
    if (Button* b = btn.get()) b->gameObject().SetActive(shown);
}

// The best score of the map and mode just played.
int HighScore() {
    const UserScoreMgr& scores = UserScoreMgr::Instance();
    return GlobalData::lastLoadIsStage
               ? scores.GetUserScore(GlobalData::selectStage, GlobalData::gameMode)
               : scores.GetUserScore(GlobalData::selectCustomMap, GlobalData::gameMode);
}

// Nothing comes after it: no next stage is offered.
bool WonLastStage() {
    return GlobalData::isWin && GlobalData::lastLoadIsStage &&
           GlobalData::lastLoadStage >= UserDataMgr::lastStage();
}

}  // namespace

// Hooks are added once here, not in OnEnable, which can run again for the same object and would
// then make one click call its handler twice.
void DlgGameOver::Awake() {
    if (Button* b = m_btnGetCoin.get()) b->onClick += Delegate<void()>(this, &DlgGameOver::OnBnGetCoin);
    if (Button* b = m_btnVideo.get()) b->onClick += Delegate<void()>(this, &DlgGameOver::OnBnVideo);
    if (Button* b = m_bnReplay.get()) b->onClick += Delegate<void()>(this, &DlgGameOver::OnBnReplay);
    if (Button* b = m_bnContinue.get()) b->onClick += Delegate<void()>(this, &DlgGameOver::OnBnContinue);
    if (Button* b = m_bnNextLevel.get()) b->onClick += Delegate<void()>(this, &DlgGameOver::OnBnNextLevel);
}

// Runs at each showing, so the texts follow the latest match and the reward group is back even if
// the level group was showing last.
void DlgGameOver::OnEnable() {
    UpdateTitle();
    UpdateGold();
    ShowRewardBtns();
    if (Button* b = m_btnVideo.get()) GameFunc::AddVideoButtonNonInteractableHint(&b->transform());
}

// The title is chosen in order: the score of an endless match, the completed campaign, a win, a
// loss. WonLastStage must be asked before isWin, because it is true only for wins and the plain
// win text would otherwise hide it.
void DlgGameOver::UpdateTitle() {
    if (Image* bg = m_imageWinBG.get()) bg->gameObject().SetActive(GlobalData::isWin);
    Text* title = m_textTitle.get();
    // An endless match is never won or lost: it ends with the hero's score.
    if (title && Game::HasInstance() && Game::Instance()->overType() == MsgGameOver::OVER_TYPE::SHOW_SCORE)
        title->setText(
            StringDataMgr::GetString(StringDataMgr::DlgGameOverScore, Game::Instance()->overScore()));
    else if (title)
        title->setText(StringDataMgr::GetString(WonLastStage() ? StringDataMgr::DlgGameOverCampaignComplete
                                                : GlobalData::isWin ? StringDataMgr::DlgGameOverWin
                                                                    : StringDataMgr::DlgGameOverLose));
    if (Text* text = m_textHighScore.get())
        text->setText(StringDataMgr::GetString(StringDataMgr::DlgGameOverHighScore, HighScore()));
}

// The plain button offers normalGold itself, the video button what CalcRewardGold returns.
// OnBnVideo calls that function again for the amount it stores, so label and reward agree while
// its inputs stay the same.
void DlgGameOver::UpdateGold() {
    if (Text* text = m_textGold.get()) text->setText(std::to_string(GlobalData::normalGold));
    if (Text* text = m_textGetCoin.get())
        text->setText(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, GlobalData::normalGold));
    if (Text* text = m_textGetNTimesCoin.get())
        text->setText(StringDataMgr::GetString(StringDataMgr::GetNumOfCoins, GameFunc::CalcRewardGold()));
}

void DlgGameOver::ShowRewardBtns() {
    if (SceneObject* group = m_rewardBtns.get()) group->SetActive(true);
    if (SceneObject* group = m_levelBtns.get()) group->SetActive(false);
    // Without a ready video the button is shown but can't be pressed. This is set only when the
    // group appears, so OnBnVideo asks again at the click.
    if (Button* b = m_btnVideo.get()) b->setInteractable(ADManager::Instance()->isRewardVideoReady());
}

// Hides the reward group before the level buttons are worked out, so that the two groups don't
// show together.
void DlgGameOver::ShowLevelBtns() {
    if (SceneObject* group = m_rewardBtns.get()) group->SetActive(false);
    if (SceneObject* group = m_levelBtns.get()) group->SetActive(true);
    UpdateLevelBtns();
}

void DlgGameOver::UpdateLevelBtns() {
    // Winning stage 3 when the last is 10 offers Next; winning stage 10 offers neither button;
    // losing offers Continue, also on a custom map. On a joined device or outside STAGE mode both
    // stay hidden.
    const bool offered = IsHost() && GlobalData::gameMode == GAME_MODE::STAGE;
    SetShown(m_bnNextLevel, offered && GlobalData::isWin && GlobalData::lastLoadIsStage && !WonLastStage());
    SetShown(m_bnContinue, offered && !GlobalData::isWin);
}

void DlgGameOver::OnBnGetCoin() {
    // Comes first in both reward handlers: with the group hidden, the gold of this match can't be
    // claimed through the other button as well.
    ShowLevelBtns();
    ++GlobalData::notWatchADTimes;
    // The gold must be added before it is cleared, or nothing would be paid; the zero keeps a
    // later call from paying it twice.
    GameFunc::AddGold(GlobalData::normalGold);
    GlobalData::normalGold = 0;
    CustomAnalytics::LogGetOverCoin();
}

void DlgGameOver::OnBnVideo() {
    // Without a video the gold would wait for a close that never comes.
    if (!ADManager::Instance()->isRewardVideoReady()) {
        GameFunc::OnVideoNotReadyClick();
        return;
    }
    ShowLevelBtns();
    GlobalData::notWatchADTimes = 0;
    // Stored before the video starts, so the amount is in place whenever the video ends. No gold
    // is added here.
    GlobalData::rewardGold = GameFunc::CalcRewardGold();
    ADManager::Instance()->ShowRewardVideo();
    CustomAnalytics::LogGetOver3TimesCoin();
}

void DlgGameOver::OnBnReplay() {
    if (IsHost()) Game::Instance()->ReplayGame();
}

void DlgGameOver::OnBnContinue() {
    if (IsHost()) Game::Instance()->ContinueGame();
}

void DlgGameOver::OnBnNextLevel() {
    // A custom map has no successor, so the call is ignored unless the last load was a stage.
    if (IsHost() && GlobalData::lastLoadIsStage) Game::Instance()->PlayNextLevel();
}

BG_REGISTER_DIALOG(DlgGameOver, DlgBase, BG_FIELD(m_imageWinBG), BG_FIELD(m_textTitle), BG_FIELD(m_textGold),
                   BG_FIELD(m_textHighScore), BG_FIELD(m_rewardBtns), BG_FIELD(m_levelBtns),
                   BG_FIELD(m_btnGetCoin), BG_FIELD(m_btnVideo), BG_FIELD(m_bnReplay), BG_FIELD(m_bnContinue),
                   BG_FIELD(m_bnNextLevel), BG_FIELD(m_textGetCoin), BG_FIELD(m_textGetNTimesCoin))

}  // namespace bg
