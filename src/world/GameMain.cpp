/*
 * Sets the game up and drives its start. CreateScene makes the objects the game shares, Awake
 * brings up this device's host and the start menu, and the StartUp routine then works through the
 * rest over several frames: the last map, a held rejoin, ads, offline gold and custom maps. Update
 * afterwards handles the Escape key and a one-time notice about failed saves. The offline gold
 * waits in GlobalData::normalGold until one of the two video callbacks pays it out or replaces it.
 */
#include "world/GameMain.h"

#include <algorithm>

#include "ads/ADManager.h"
#include "ads/AdmobPlugin.h"
#include "audio/GameAudio.h"
#include "core/AppConst.h"
#include "core/AppSettings.h"
#include "core/DelayInvoke.h"
#include "core/DialogHooks.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "map/MapDataMgr.h"
#include "net/ConnectMgr.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/RejoinTicket.h"
#include "progress/GameFuncEconomy.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "server/NetworkSetup.h"
#include "world/CameraFollow.h"
#include "world/Game.h"
#include "world/MapLayer.h"

namespace bg {

GameMain* GameMain::CreateScene() {
    const SceneObject* canvas = Engine::Instance().Find("MainCanvas");
    // An object of that name without a Canvas component doesn't count, so a canvas is made in that
    // case too.
    if (!canvas || !canvas->GetComponent<Canvas>()) Canvas::Create("MainCanvas");
    if (!MapLayer::Instance()) SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    CameraFollow::OfMainCamera();
    DelayInvoke::Instance();
    GameAudio::CreateScene(UserDataMgr::Instance().IsSoundEnable());
    Game::Instance();
    // Added last, so that Awake and StartUp find the canvas, the map layer and the Game controller
    // in place.
    return SceneObject::Create("GameMain")->AddComponent<GameMain>();
}

void GameMain::Awake() {
    Time::setTargetFrameRate(TARGET_FRAME_RATE);
    InstallGameNetworking();
    // The map request in LoadGame needs this host: Game sends nothing unless this device hosts and
    // has a client.
    ConnectMgr::Instance().CreateHost();
    DialogHooks::Open(GameDialog::StartMenu);
}

void GameMain::Start() {
    StartRoutine(StartUp());
}

void GameMain::OnDestroy() {
    // The flag stays false when the object goes before StartUp has reached the ads, and then there
    // is nothing to take back.
    if (!m_adsSubscribed || !ADManager::HasInstance()) return;
    ADManager* ads = ADManager::Instance();
    ads->cbRewardVideoClose -= Delegate<void()>(this, &GameMain::OnRewardVideoClose);
    ads->cbGainRewardItem -= Delegate<void()>(this, &GameMain::OnGainRewardItem);
}

Routine GameMain::StartUp() {
    GlobalData::normalGold = GameFunc::CalcOfflineReward();
    // LoadGame puts the hero's id into the team record, so it can't run before the id is known.
    co_await WaitForHeroId();

    LoadGame();
    co_await WaitFrames(1);
    // The game was closed in the middle of a match on another device's host: back into it.
    if (auto ticket = RejoinTicket::Load()) {
        // Rejoin works from the held ticket, so the ticket must be stored first.
        RejoinTicket::Held() = std::move(ticket);
        Game::Instance()->Rejoin();
    }

    AdmobPlugin* admob = AdmobPlugin::Instance();
    admob->Configure(AppSettings::Instance());
    ADManager* ads = ADManager::Instance();
    ads->AddADPlugin(admob);
    ads->cbRewardVideoClose += Delegate<void()>(this, &GameMain::OnRewardVideoClose);
    ads->cbGainRewardItem += Delegate<void()>(this, &GameMain::OnGainRewardItem);
    m_adsSubscribed = true;
    ads->StartRequestAD();
    co_await WaitFrames(1);

    // Nothing to claim, nothing to ask (a clock set back gives less than nothing).
    if (GlobalData::normalGold > 0) DialogHooks::Open(GameDialog::OfflineReward);
    co_await WaitFrames(1);

    MapDataMgr::Instance().SearchAllCustomMap();
    // Update reports save problems only from here on.
    m_startedUp = true;
}

void GameMain::ShowSaveProblemOnce() {
    // Tried again each frame until there is both a dialog hook and a problem, so a save that first
    // fails late in the session is still reported, but only once.
    if (m_saveProblemShown || !DialogHooks::confirm) return;
    const std::string problem = Prefs::SaveProblem();
    if (problem.empty()) return;
    m_saveProblemShown = true;
    DialogHooks::confirm(
        "SaveFailed",
        StringDataMgr::GetString(StringDataMgr::MsgSaveFailed, Platform::PersistentDataPath(), problem),
        false, nullptr, nullptr);
}

void GameMain::Update() {
    // Over the start-up dialogs, so that it is read first.
    if (m_startedUp) ShowSaveProblemOnce();
    if (!Input::GetKeyDown(KeyCode::Escape) || !DialogHooks::confirm) return;
    // An Escape already used elsewhere must not also ask about quitting.
    if (DialogHooks::escapeTaken && DialogHooks::escapeTaken()) return;
    DialogHooks::confirm(
        "ExitConfirm", StringDataMgr::GetString(StringDataMgr::MsgExitGameConfirm), true,
        [] { Platform::Quit(); }, nullptr);
}

void GameMain::LoadGame() {
    const UserDataMgr& user = UserDataMgr::Instance();
    GlobalData::isSelectStage = user.isStage();
    const int maxStage = user.maxStageReached();
    // Play resumes at the furthest stage until the last one is reached, then at the stage last
    // chosen. With 50 stages, a furthest stage of 12 gives 12, while 50 gives currentStage().
    GlobalData::selectStage = maxStage < UserDataMgr::lastStage() ? maxStage : user.currentStage();
    GlobalData::selectCustomMap = user.curtCustomMap();

    MsgTeamInfo team;
    team.guid = GlobalData::HeroId;
    team.team = TEAM::TEAM1;
    team.roleType = user.lastUserRole();
    team.color = COLOR_TYPE::COLOR_1;
    GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, team);

    // A custom map deleted or damaged since it was played gives way to the stage.
    if (!GlobalData::isSelectStage &&
        (!MapDataMgr::Instance().IsCustomMapExist(GlobalData::selectCustomMap) ||
         !MapDataMgr::Instance().CustomMapProblem(GlobalData::selectCustomMap).empty()))
        GlobalData::isSelectStage = true;
    // The mode is STAGE for a custom map as well; isSelectStage decides which of the two maps is
    // meant.
    Game::Instance()->LoadGame(GAME_MODE::STAGE, GlobalData::isSelectStage, GlobalData::selectStage,
                               GlobalData::selectCustomMap);
}

// Clearing normalGold makes the video's reward replace the plain offline gold. With 100 in
// rewardGold and 50 in normalGold, a watched video pays 100 and the delayed GainNormalGold adds 0;
// one closed without a reward pays 50.
void GameMain::OnGainRewardItem() {
    GameFunc::AddGold(GlobalData::rewardGold);
    GlobalData::rewardGold = 0;
    GlobalData::normalGold = 0;
}

void GameMain::OnRewardVideoClose() {
    // The two frames let a reward callback that arrives just after the close clear normalGold
    // first; otherwise both amounts would be paid.
    DelayInvoke::Instance()->InvokeDelayFrames(2, &GameMain::GainNormalGold);
}

void GameMain::GainNormalGold() {
    GameFunc::AddGold(GlobalData::normalGold);
    GlobalData::normalGold = 0;
}

BG_REGISTER_COMPONENT(GameMain, Component)

}  // namespace bg
