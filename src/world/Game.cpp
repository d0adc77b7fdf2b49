/*
 * Runs one device's side of a match: requests to the host, reactions to its messages, and the ways
 * out. SendMapRequest notes the wanted map in GlobalData and asks for it, OnMapExtraInfo confirms
 * it, OnStartGame sets the state to PLAYING and OnGameOver ends play. Leaving, joining a room and
 * rejoining share UnloadGame, which clears the world. The game state gates the clock and, with the
 * rejoin ticket, decides whether a lost connection leads to a reconnect, a message box or nothing.
 */
#include "world/Game.h"

#include <algorithm>

#include "ads/ADManager.h"
#include "ads/CustomAnalytics.h"
#include "ai/rolebehavior/ActionBomber.h"
#include "ai/rolebehavior/ActionBomberThrow.h"
#include "audio/GameAudio.h"
#include "core/AppConst.h"
#include "core/DelayInvoke.h"
#include "core/DialogHooks.h"
#include "core/MessageHelper.h"
#include "core/MessageName.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "map/MapDataMgr.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ConnectMgr.h"
#include "net/GameClient.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "net/RejoinTicket.h"
#include "progress/GameFuncEconomy.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "progress/UserScoreMgr.h"
#include "server/AttackMgr.h"
#include "server/ReconnectMgr.h"
#include "server/RoleScore.h"
#include "world/BomberMan.h"
#include "world/CameraFollow.h"
#include "world/GameMain.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleAnimation.h"
#include "world/RoleColor.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"
#include "world/TeamMarker.h"
#include "world/WinBurst.h"

namespace bg {
namespace {

// Requests go to the host only from the device that hosts, through its own client.
bool CanRequestHost() {
    return NetworkFunc::IsHost() && NetworkMgr::Instance().client() != nullptr;
}

template <typename Id, typename M>
void SendToHost(Id id, const M& msg) {
    // On a guest's device the request is dropped, and the caller is not told.
    if (CanRequestHost()) GameFunc::SendMsg(id, msg);
}

// The level number the analytics events carry: the stage, or 0 for a custom map.
int AnalyticsLevel() {
    return GlobalData::lastLoadIsStage ? GlobalData::lastLoadStage : 0;
}

}  // namespace

void Game::Awake() {
    // When this object is refused as the singleton, nothing shared is bound to it.
    if (!AwakeSingleton()) return;
    // Bombs and blast pieces go under this object, so that unloading takes them too.
    m_bombParent = &gameObject();
    m_explodeEffectRoot = &gameObject();
    GlobalData::BombParent = m_bombParent;
    GlobalData::explodeEffectRoot = m_explodeEffectRoot;
    RoleFactory::Instance().Bind(&gameObject(), &Game::DestroyMapItem);
    ADManager::Instance()->cbGainRewardItem += Delegate<void()>(this, &Game::GainRewardItem);
}

void Game::OnDestroy() {
    // The manager may already be gone at teardown; if it is not, the delegate must go, or a later
    // reward would call a destroyed object.
    if (ADManager::HasInstance())
        ADManager::Instance()->cbGainRewardItem -= Delegate<void()>(this, &Game::GainRewardItem);
    SceneSingleton<Game>::OnDestroy();
}

void Game::Update() {
    if (Time::timeScale() < 0.001f || m_gameState != GAME_STATE::PLAYING) return;
    // The host's match loop ages the fire of its own device. A guest's fire must age as well: left
    // there for good, a guest's bomber could never lay a bomb again on a cell its blast once reached.
    if (!NetworkFunc::IsHost()) AttackMgr::ProcessTimeoutAttackInfo();
    UpdateCameraFraming();
    if (GlobalData::gameMode == GAME_MODE::ENDLESS || m_timeLeft <= 0) return;
    // Reaching 0 ends nothing here: the match is over when OnGameOver is called.
    m_timeLeft = std::max(m_timeLeft - Time::deltaTime(), 0.0f);
}

// ---- Requests to the host ----

void Game::SendMapRequest(MapRequestId msgType, GAME_MODE gameMode, bool bStage, int nStage,
                          const std::string& customMap) {
    if (!CanRequestHost()) return;
    // The arguments are captured by value, because the caller's string may be gone by the next
    // frame. The client may be gone by then as well, so the check is repeated.
    DelayInvoke::Instance()->InvokeNextFrame([msgType, gameMode, bStage, nStage, customMap] {
        if (!CanRequestHost()) return;
        // Recorded together with the sending, so that OnMapExtraInfo can take these values as the
        // map being answered.
        GlobalData::lastLoadIsStage = bStage;
        GlobalData::lastLoadStage = nStage;
        GlobalData::lastLoadCustomMap = customMap;
        MsgStartGame msg;
        msg.bStageMap = bStage;
        msg.nStage = nStage;
        msg.customMap = customMap;
        msg.gameMode = gameMode;
        GameFunc::SendMsg(msgType, msg);
    });
}

void Game::LoadGame(GAME_MODE gameMode, bool bStage, int nStage, const std::string& customMap) {
    SendMapRequest(MsgDefine::LoadGame, gameMode, bStage, nStage, customMap);
}

void Game::StartGame(GAME_MODE gameMode, bool bStage, int nStage, const std::string& customMap) {
    SendMapRequest(MsgDefine::StartGameAtOnce, gameMode, bStage, nStage, customMap);
}

void Game::StartGame() {
    SendToHost(MsgDefine::StartGame, MsgNone{});
}

void Game::LoadLastGame() {
    // The mode is STAGE whatever was played last; only the map is repeated.
    LoadGame(GAME_MODE::STAGE, GlobalData::lastLoadIsStage, GlobalData::lastLoadStage,
             GlobalData::lastLoadCustomMap);
}

// The exit and the clearing of items are sent in this frame and the map request in the next, so
// the host gets them in that order.
void Game::ReplayGame() {
    SendToHost(MsgDefine::ExitGame, MsgNone{});
    SendToHost(MsgDefine::ClearRoleItem, MsgNone{});
    StartGame(GlobalData::gameMode, GlobalData::lastLoadIsStage, GlobalData::lastLoadStage,
              GlobalData::lastLoadCustomMap);
}

void Game::PlayNextLevel() {
    // Both the selected and the loaded stage must lie below the last: if that is 50, stage 49
    // leads to 50 and stage 50 leads nowhere.
    const int lastStage = UserDataMgr::lastStage();
    if (!GlobalData::lastLoadIsStage || GlobalData::selectStage >= lastStage ||
        GlobalData::lastLoadStage >= lastStage)
        return;
    // Without this check a guest's messages would be dropped, yet the selected stage would still
    // move on.
    if (!CanRequestHost()) return;
    SendToHost(MsgDefine::ExitGame, MsgNone{});
    GlobalData::selectStage = GlobalData::lastLoadStage + 1;
    // SendMapRequest changes lastLoadStage in the next frame, so this sum still gives the stage
    // just selected.
    StartGame(GlobalData::gameMode, GlobalData::lastLoadIsStage, GlobalData::lastLoadStage + 1,
              GlobalData::lastLoadCustomMap);
}

void Game::ContinueGame() {
    if (GlobalData::gameMode != GAME_MODE::STAGE) return;
    SendToHost(MsgDefine::ContinueGame, MsgNone{});
}

// ---- Reactions to the host ----

Role* Game::CreatePlayer(const std::string& guid, const Vector2& posGrid, ROLE_TYPE roleType,
                         const std::vector<MAP_ITEM>& items) {
    Role* role = RoleFactory::Instance().CreateRole(roleType, guid, posGrid, TEAM::TEAM1, false);
    if (!role) return nullptr;
    role->MakePlayer();
    for (MAP_ITEM item : items)
        role->OnGainItem(item);
    ChangeTeamColor(role);
    // Listeners are told only when the new role is this device's own player.
    if (guid == GlobalData::HeroId) AnnounceItemsChanged();
    return role;
}

void Game::OnMapExtraInfo(const MsgMapExtraInfo& info) {
    // Lets a later UnloadGame do its work; without the flag it returns at once.
    m_bGameLoaded = true;
    m_timeLeft = info.mapTime;
    // Only one map request is in flight: this answers the last one.
    m_lastGoodMap = {GlobalData::lastLoadIsStage, GlobalData::lastLoadStage, GlobalData::lastLoadCustomMap};
}

// The failed map is still noted as the last one loaded. The last good map must be put back before
// LoadLastGame, or the same failing map would be requested again.
void Game::OnLoadMapFailed(const MsgStartGame& msg) {
    const std::string name = msg.bStageMap
                                 ? StringDataMgr::GetString(StringDataMgr::MapTitleStage, msg.nStage)
                                 : "\"" + msg.customMap + "\"";
    Log::Error("Game.OnLoadMapFailed: the host could not load {0}; back to the start menu.", name);
    ExitGame();
    GlobalData::isSelectStage = GlobalData::lastLoadIsStage = m_lastGoodMap.isStage;
    GlobalData::selectStage = GlobalData::lastLoadStage = m_lastGoodMap.stage;
    GlobalData::selectCustomMap = GlobalData::lastLoadCustomMap = m_lastGoodMap.customMap;
    DialogHooks::Open(GameDialog::StartMenu);
    if (DialogHooks::confirm)
        DialogHooks::confirm("MapLoadFailed", StringDataMgr::GetString(StringDataMgr::MsgMapLoadFailed, name),
                             false, nullptr, nullptr);
    LoadLastGame();
}

// Loads a stage on this device without asking the host. When the map layer or the stage's data is
// absent, the current state stays as it was.
void Game::LoadStageMap(int nStage) {
    MapLayer* map = MapLayer::Instance();
    if (!map) return;
    std::shared_ptr<MapData> mapData = MapDataMgr::Instance().GetStageMapData(nStage);
    if (!mapData) return;
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = nStage;
    map->LoadMap(mapData);
    m_bGameLoaded = true;
}

void Game::OnStartGame() {
    Log::Info("Game.OnStartGame: {0}", EnumName(GlobalData::gameMode));
    // A time scale left at 0 by a pause would stop Update at its first check.
    Time::setTimeScale(1);
    m_nHeroScore = 0;
    m_nKill = 0;
    m_nLife = 0;
    m_gameState = GAME_STATE::PLAYING;
    GameAudio::RestartMusic();
    RegisterGamePad();
    // Looks the hero up anew for this match. UpdateGamePadKey then picks the pad layout from that
    // hero, and the next Update reframes the camera for the layout.
    BindCameraToHero();
    UpdateGamePadKey(true);
    DialogHooks::Open(GameDialog::StatusBar);
    DialogHooks::Open(GameDialog::ShortcutKeys);
    UserDataMgr::Instance().SetCurrentStage(GlobalData::lastLoadIsStage, GlobalData::lastLoadStage,
                                            GlobalData::lastLoadCustomMap);
    CustomAnalytics::LogStartLevel(AnalyticsLevel());
}

void Game::OnGameOver(const MsgGameOver& msg) {
    Log::Info("Game.OnGameOver: {0} in {1}", EnumName(msg.overType), EnumName(GlobalData::gameMode));
    m_gameState = GAME_STATE::GAME_OVER;
    RejoinTicket::Drop();  // the match is over for this player
    GlobalData::normalGold = RoleScore::CalcKillEnemyGold(m_nKill);
    int heroScore = 0;
    // The lists run in parallel: a hero at index 2 has the score at index 2. A hero not listed, or
    // a score list that is too short, gives 0.
    const auto it = std::find(msg.guids.begin(), msg.guids.end(), GlobalData::HeroId);
    if (it != msg.guids.end()) {
        const size_t index = static_cast<size_t>(it - msg.guids.begin());
        if (index < msg.scores.size()) heroScore = msg.scores[index];
    }
    m_overType = msg.overType;
    m_nOverScore = heroScore;
    if (GlobalData::lastLoadIsStage)
        UserScoreMgr::Instance().UpdateUserScore(GlobalData::selectStage, GlobalData::gameMode, heroScore);
    else
        UserScoreMgr::Instance().UpdateUserScore(GlobalData::selectCustomMap, GlobalData::gameMode,
                                                 heroScore);
    // Won, a stage opens the next in the map list, also for a player who leaves for the menu.
    if (msg.overType == MsgGameOver::OVER_TYPE::WIN && GlobalData::lastLoadIsStage &&
        GlobalData::gameMode == GAME_MODE::STAGE)
        UserDataMgr::Instance().UnlockStage(GlobalData::lastLoadStage + 1);
    if (msg.overType == MsgGameOver::OVER_TYPE::WIN) CelebrateWin();
    // The tune is gone by the time the dialog opens; the stinger says how it went.
    GameAudio::FadeOutMusic(static_cast<float>(GAME_OVER_DIALOG_DELAY));
    GameAudio::PlayEffect(msg.overType == MsgGameOver::OVER_TYPE::WIN ? SoundName::Win : SoundName::Lose);
    // The routine waits first, so the analytics below are logged before the dialog opens.
    StartRoutine(OpenGameOverDialog());
    if (msg.overType != MsgGameOver::OVER_TYPE::WIN)
        CustomAnalytics::LogLevelFail(AnalyticsLevel());
    else
        CustomAnalytics::LogLevelComplete(AnalyticsLevel());
}

// In the pause before the dialog the hero cheers under a burst of confetti.
void Game::CelebrateWin() {
    Role* hero = RoleMgr::Instance().GetHero();
    // A watcher has no hero, and a match can be won after the hero has died; neither gets a cheer.
    if (!hero || !hero->isAlive()) return;
    if (auto* animation = hero->gameObject().GetComponentInChildren<RoleAnimation>()) animation->Celebrate();
    WinBurst::Play(hero->transform().position(), &gameObject().transform());
}

Routine Game::OpenGameOverDialog() {
    co_await WaitSeconds(GAME_OVER_DIALOG_DELAY);
    DialogHooks::Open(GameDialog::GameOver);
    // The more videos skipped in a row, the likelier an interstitial: 25 percent each.
    if (Random::Int(1, 100) <= GlobalData::notWatchADTimes * 25) {
        // Three skipped videos let draws up to 75 through and four let every draw through; then
        // the count starts again.
        GlobalData::notWatchADTimes = 0;
        ShowInterstitialAD(0.5f);
    }
}

// Goes on with the same match: unlike OnStartGame it keeps score and kills, and takes only the
// time left from the host.
void Game::OnContinueGame(int playTime) {
    m_gameState = GAME_STATE::PLAYING;
    m_timeLeft = static_cast<float>(playTime);
    GameAudio::RestartMusic();
    DialogHooks::Close(GameDialog::GameOver);
}

void Game::UpdateScore(int nScore, int nKill) {
    m_nHeroScore = nScore;
    m_nKill = nKill;
}

void Game::GetScore(int& nScore, int& nKill) const {
    nScore = m_nHeroScore;
    nKill = m_nKill;
}

// The answering half of DestroyMapItem: the item leaves the map here, not when the request is
// sent.
void Game::OnDestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem) {
    if (MapLayer* map = MapLayer::Instance()) map->DelMapItem(posGrid, mapItem);
}

void Game::AddHeroGold(const std::string& guidRole, MAP_ITEM item) const {
    // The event reaches this code for other players' roles too, so gold is added only where the
    // role is this device's hero.
    if (item == MAP_ITEM::ITEM_GOLD && guidRole == GlobalData::HeroId)
        GameFunc::AddGold(AppConst::GOLD_ITEM_VALUE);
}

void Game::OnRoleGainMapItem(const std::string& guidRole, const Vector2& posGrid) {
    Role* role = RoleMgr::Instance().GetRole(guidRole);
    MapLayer* map = MapLayer::Instance();
    if (!role || !map) return;
    MapItem* item = map->GetHideItem(posGrid);
    if (!item || !item->IsBoostItem()) return;
    // Kept in a variable, because the item it is read from is deleted below.
    const MAP_ITEM itemType = item->ItemType();
    AddHeroGold(guidRole, itemType);
    role->OnGainItem(itemType);
    map->DelMapItem(posGrid, itemType);
    AnnounceItemsChanged();
}

void Game::OnGainRewardItem(const std::string& guidRole, const std::vector<MAP_ITEM>& items) {
    Role* role = RoleMgr::Instance().GetRole(guidRole);
    if (items.empty() || !role) return;
    for (MAP_ITEM item : items) {
        AddHeroGold(guidRole, item);
        role->OnGainItem(item);
    }
    // One announcement after the loop covers the whole list.
    AnnounceItemsChanged();
}

void Game::AnnounceItemsChanged() {
    MessageHelper::Broadcast(MessageName::UPDATE_STORE_ITEM_PRICE);
    MessageHelper::Broadcast(MessageName::UPDATE_STORE_BUTTON);
    MessageHelper::Broadcast(MessageName::UPDATE_ITEM_AMOUNT);
}

// ---- Leaving a game ----

void Game::UnloadGame() {
    if (!m_bGameLoaded) return;
    // Cleared before the work starts, so that a second call finds nothing to do.
    m_bGameLoaded = false;
    Time::setTimeScale(1);
    m_gameState = GAME_STATE::NONE;
    UnregisterGamePad();
    RoleMgr::Instance().ClearAllRole();
    if (MapLayer* map = MapLayer::Instance()) map->ClearAllMapItem();
    // Bombs and other leftovers are made under this object too.
    const std::vector<Transform*> children = gameObject().transform().children();
    for (Transform* child : children)
        Engine::Instance().Destroy(&child->gameObject());
}

void Game::ExitGame() {
    // Dropped first: leaving on purpose must not make OnDisconnect start a reconnect.
    RejoinTicket::Drop();
    UnloadGame();
    CloseGameDialog();
}

void Game::CloseGameDialog() {
    if (DialogHooks::closeAll) DialogHooks::closeAll();
}

void Game::OnDisconnect() {
    // Asked before the match state, which is still PLAYING during a rejoin: the branch below would
    // call Rejoin after each failed attempt and restart the grace period, which would then never
    // run out.
    if (isRejoining()) {
        // Unscaled time, so that a paused game does not stretch the wait.
        if (Time::unscaledTime() - m_rejoinSince >= ReconnectMgr::GRACE_SECONDS) {
            Log::Info("Game.OnDisconnect: the host did not take the player back in time.");
            StopRejoin();
            ShowLostConnection();
            return;
        }
        // A failed attempt: the next one a second later.
        const Ref<Game> self(this);
        const double retryAt = Time::unscaledTime() + 1;
        DelayInvoke::Instance()->InvokeDelayUntil([retryAt] { return Time::unscaledTime() >= retryAt; },
                                                  [self] {
                                                      // During that second the game may have been
                                                      // destroyed or the player may have stopped
                                                      // reconnecting.
                                                      if (Game* game = self.get();
                                                          game && game->isRejoining())
                                                          game->TryRejoin();
                                                  });
        return;
    }
    if (m_gameState == GAME_STATE::PLAYING && RejoinTicket::Held()) {
        Log::Info("Game.OnDisconnect: the host is lost; the player is told and the game reconnects.");
        Rejoin();
        return;
    }
    // With no match open there is nothing to tell the player about.
    if (m_gameState == GAME_STATE::NONE) return;
    ShowLostConnection();
}

void Game::ShowLostConnection() {
    Log::Info("Game.OnDisconnect: the host is lost; the player is told.");
    // The box may outlive this object, so the callback asks the Ref for the game first. It fills
    // both callback slots, so either way out of the box leads to OnDisconnectConfirm.
    const Ref<Game> self(this);
    auto confirm = [self] {
        if (Game* game = self.get()) game->OnDisconnectConfirm();
    };
    if (DialogHooks::confirm)
        DialogHooks::confirm("DisconnectConfirm",
                             StringDataMgr::GetString(StringDataMgr::MsgDisconnectConfirm), false, confirm,
                             confirm);
}

void Game::Rejoin() {
    if (!RejoinTicket::Held()) return;
    Log::Info("Game.Rejoin: reconnecting to {0}:{1}.", RejoinTicket::Held()->host,
              RejoinTicket::Held()->port);
    // The grace period counts from here; the attempts that TryRejoin repeats do not restart it.
    m_rejoinSince = Time::unscaledTime();
    const Ref<Game> self(this);
    auto giveUp = [self] {
        Game* game = self.get();
        if (!game || !game->isRejoining()) return;
        Log::Info("Game.Rejoin: the player stopped reconnecting.");
        game->StopRejoin();
        game->OnDisconnectConfirm();
    };
    // Opened before the first attempt, because an attempt that fails at once closes this box
    // through StopRejoin.
    if (DialogHooks::notice)
        DialogHooks::notice(std::string(REJOIN_BOX), StringDataMgr::GetString(StringDataMgr::MsgReconnecting),
                            StringDataMgr::GetString(StringDataMgr::BtnStopReconnecting), giveUp);
    TryRejoin();
}

void Game::TryRejoin() {
    if (!RejoinTicket::Held()) return;
    // A copy, so that host and port stay usable whatever happens to the held ticket while the old
    // connection is stopped.
    const RejoinTicket ticket = *RejoinTicket::Held();
    ConnectMgr::Instance().StopConnect();
    GlobalData::HeroId = ticket.guid;
    // Success here means only that the client has started. The host's decision comes to
    // OnRejoinAnswer, and a failed connection to OnDisconnect.
    if (NetworkMgr::Instance().StartupClient(ticket.host, ticket.port)) {
        GameClient::Instance().OnStartClient();
        return;
    }
    Log::Error("Game.Rejoin error: cannot reach {0}:{1}.", ticket.host, ticket.port);
    StopRejoin();
    ShowLostConnection();
}

// Ends the attempt for good: without the ticket, Rejoin and TryRejoin return at once.
void Game::StopRejoin() {
    m_rejoinSince = -1;
    RejoinTicket::Drop();
    if (DialogHooks::closeConfirm) DialogHooks::closeConfirm(std::string(REJOIN_BOX));
}

void Game::OnRejoinAnswer(const MsgReconnectAnswer& answer) {
    // An answer that arrives after the player has given up is ignored.
    if (!isRejoining()) return;
    if (!answer.accepted) {
        Log::Info("Game.Rejoin: the host refused to take the player back.");
        StopRejoin();
        ShowLostConnection();
        return;
    }
    Log::Info("Game.Rejoin: back in the match.");
    // Unlike StopRejoin this keeps the ticket, so that another loss in the same match can be
    // answered by another rejoin.
    m_rejoinSince = -1;
    CloseGameDialog();  // the box, and a start menu of a restarted game
    GlobalData::isSinglePlayer = false;
    // The match's state follows and makes the map and the roles anew.
    UnloadGame();
}

void Game::OnDisconnectConfirm() {
    ReturnToOwnHost(true);
    ShowInterstitialAD(0.5f);
}

bool Game::JoinRoom(const std::string& address, int port) {
    // A guest's device hosts nothing of its own while it plays in another's room.
    UnloadGame();
    ConnectMgr::Instance().StopConnect();
    GlobalData::HeroId.clear();
    GlobalData::isSinglePlayer = false;
    if (!NetworkMgr::Instance().StartupClient(address, port)) {
        Log::Error("Game.JoinRoom error: cannot join {0}:{1}.", address, port);
        // The start menu stays closed here; the caller learns of the failure from the result.
        ReturnToOwnHost(false);
        return false;
    }
    GameClient::Instance().OnStartClient();
    return true;
}

// Leaves any match or room and makes this device the host of its own single-player game. The old
// connection is stopped before the new host is made.
void Game::ReturnToOwnHost(bool openStartMenu) {
    RejoinTicket::Drop();
    UnloadGame();
    CloseGameDialog();
    ConnectMgr::Instance().StopConnect();
    GlobalData::HeroId.clear();
    GlobalData::isSinglePlayer = true;
    GlobalData::gameMode = GAME_MODE::STAGE;
    // Without a host the start menu could start nothing.
    if (ConnectMgr::Instance().CreateHost())
        Log::Info("Game.ReturnToOwnHost: this device hosts its own game again, on port {0}.",
                  NetworkMgr::Instance().serverPort());
    else
        Log::Error("Game.ReturnToOwnHost error: no host could be made.");
    if (openStartMenu) DialogHooks::Open(GameDialog::StartMenu);
    // The map is loaded once the player has an identifier from the new host. HeroId was cleared
    // above, since an old one would end this wait at once.
    DelayInvoke::Instance()->InvokeDelayUntil([] { return !GlobalData::HeroId.empty(); },
                                              [] { GameMain::LoadGame(); });
}

// ---- Video rewards ----

void Game::GainRewardItem() {
    ++m_nRewardAmount;
    // WaitForRewardCDInterval measures from this moment.
    m_tmGainReward = Time::time();
}

// Calls cbFinish at once if the interval since the last reward has passed, otherwise after the
// rest of it. For example, 2 s into an interval of 5 s it waits 3000 ms.
void Game::WaitForRewardCDInterval(std::function<void()> cbFinish) {
    if (!cbFinish) return;
    const double passed = Time::time() - m_tmGainReward;
    if (passed >= REWARD_INTERVAL) {
        cbFinish();
        return;
    }
    const double remainingMs = (REWARD_INTERVAL - passed) * 1000.0;
    DelayInvoke::Instance()->InvokeDelayTime(static_cast<int32_t>(remainingMs), std::move(cbFinish));
}

void Game::ShowInterstitialAD(float fDelayTime) {
    // Less than a millisecond counts as no delay.
    if (fDelayTime < 0.001f) {
        ADManager::Instance()->ShowInterstitialAD(false);
        return;
    }
    DelayInvoke::Instance()->InvokeDelayTime(static_cast<int32_t>(fDelayTime * 1000.0f),
                                             [] { ADManager::Instance()->ShowInterstitialAD(false); });
}

// ---- Game pad, camera, colours ----

void Game::RegisterGamePad() {
    if (DialogHooks::bindGamePad) DialogHooks::bindGamePad(PadHandlers(), true);
}

void Game::UnregisterGamePad() {
    if (DialogHooks::bindGamePad) DialogHooks::bindGamePad(PadHandlers(), false);
}

// Binding and unbinding both take their handlers from here, so that exactly what was bound is
// unbound again.
GamePadHandlers Game::PadHandlers() {
    return {Delegate<void(Vector2)>(this, &Game::OnDirectionDown),
            Delegate<void(Vector2)>(this, &Game::OnDirectionUp),
            Delegate<void()>(this, &Game::OnFireDown),
            Delegate<void()>(this, &Game::OnFireUp),
            Delegate<void()>(this, &Game::OnFire2Down),
            Delegate<void()>(this, &Game::OnFire2Up)};
}

void Game::OnDirectionDown(Vector2 direction) {
    // A press in the same frame as a release cancels the stop, and the hero gets a single Move.
    m_bStopPending = false;
    if (Role* hero = m_hero.get()) hero->Move(direction);
}

// A change of direction is one move intent, not a stop and a move, so that the bomber still knows the
// way it went when the new one cannot be taken yet.
void Game::OnDirectionUp(Vector2) {
    m_bStopPending = true;
}

// Runs after the frame's updates, so a press that followed the release there has already cleared
// the flag; otherwise the stop is sent now.
void Game::LateUpdate() {
    if (!m_bStopPending) return;
    m_bStopPending = false;
    if (Role* hero = m_hero.get()) hero->StopMove();
}

void Game::OnFireDown() {
    // The cast gives null for a missing hero or one that is no bomber, and the key then does
    // nothing.
    if (auto* bomber = dynamic_cast<BomberMan*>(m_hero.get())) bomber->SetBomb();
}

void Game::OnFire2Down() {
    Role* hero = m_hero.get();
    if (!hero) return;
    if (auto* behaviour = hero->GetComponent<ActionBomber>()) behaviour->Attack2(true);
}

void Game::UpdateGamePadKey(bool bOpenGamePad) {
    // Looked up only when missing; the Ref is empty again once the hero's object is gone.
    if (!m_hero) m_hero = RoleMgr::Instance().GetHero();
    Role* hero = m_hero.get();
    if (!hero || !DialogHooks::enablePadKey) return;
    const bool thrower = hero->GetComponent<ActionBomberThrow1>() ||
                         hero->GetComponent<ActionBomberThrow3>() || hero->GetComponent<ActionThrowTarget>();
    DialogHooks::enablePadKey(bOpenGamePad, !thrower, thrower);
    // Kept for UpdateCameraFraming, since the two-button pad covers more of the screen.
    m_bTwoButtonPad = thrower;
}

float Game::ControlsBottom(float padScale, bool twoButtonPad) {
    // The layouts of the shortcut bar (20 up, 204 tall), the joystick ring (centre 300 up, radius 150)
    // and the one- and two-button pads (80 up and 240 tall, 64 up and 400 tall), which the pad size
    // scales about the ring's centre and the pads' bottom corner.
    constexpr float kShortcutBarTop = 224;
    // At scale 1 the ring reaches 450, the one-button pad 320 and the two-button pad 464, so the
    // result is 450 or 464.
    const float ring = 300 + 150 * padScale;
    const float pad = twoButtonPad ? 64 + 400 * padScale : 80 + 240 * padScale;
    return std::max({kShortcutBarTop, ring, pad});
}

// The pad size may change in the menu and the pad layout with the hero's kind.
void Game::UpdateCameraFraming() {
    // Runs on each playing frame and only looks the follower up; BindCameraToHero is what adds it.
    Camera* camera = Camera::main();
    CameraFollow* follow = camera ? camera->GetComponent<CameraFollow>() : nullptr;
    if (follow)
        follow->SetFraming(ControlsBottom(UserDataMgr::Instance().GetGamePadScale(), m_bTwoButtonPad),
                           CONTROLS_TOP);
}

void Game::BindCameraToHero() {
    Camera* camera = Camera::main();
    if (!camera) return;
    m_hero = RoleMgr::Instance().GetHero();
    Role* hero = m_hero.get();
    const MapLayer* map = MapLayer::Instance();
    // With neither a hero nor a map there is nothing to look at, and the camera is left alone.
    if (!hero && !map) return;
    auto* follow = camera->gameObject().GetOrAddComponent<CameraFollow>();
    const UserDataMgr& user = UserDataMgr::Instance();
    // With flicker on, each update would put the camera straight at its place; off, it catches up
    // with a distant hero in steps.
    follow->setFlickerMove(false);
    if (hero) {
        follow->SetTarget(&hero->transform());
        follow->SetFollowInfo(user.GetCameraAngle(), user.GetCameraDstn());
    } else {
        // A watcher plays no bomber: it sees the whole map from afar.
        follow->SetTarget(nullptr);
        follow->SetTargetPos(map->GetMapCenterPos());
        follow->SetFollowInfo(user.GetCameraAngle(), AppConst::MAX_CAMERA_DSTN);
    }
    UpdateCameraFraming();
    // The arena size holds the view near the map's border; while it is zero, the follower does not
    // limit the view.
    if (const MapLayer* map = MapLayer::Instance()) follow->SetArena(map->GetMapSize());
}

void Game::ChangeTeamColor(Role* role) {
    if (!role || GlobalData::isSinglePlayer) return;
    CTeamInfo info;
    // A role without team information keeps its own look and gets no marker.
    if (!CPlayerInfoMgr::Instance().GetTeamInfo(role->guid(), info)) return;
    RoleColor::SetTeamColor(role->gameObject(), info.color);
    // The colour is each player's own choice: the shape tells the team.
    TeamMarker::Show(role->gameObject(), info.team);
}

// Handed to the factory in Awake as the bombs' callback. Every device has its own copy of a bomb,
// so only the host's asks, or one blast would send the same request several times. Stone kinds are
// not requested.
void Game::DestroyMapItem(const Vector2& posGrid, MAP_ITEM mapItem) {
    if (!NetworkFunc::IsHost() || !MapLayer::Instance() || IsStoneKind(mapItem)) return;
    MsgMapItemInfo msg;
    msg.posGrid = posGrid;
    msg.itemType = mapItem;
    GameFunc::SendMsg(MsgDefine::DestroyMapItem, msg);
}

}  // namespace bg
