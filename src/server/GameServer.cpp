/*
 * Runs the match on the host: while it plays, Update ages the fire, lets the host's role records
 * act, hands out map items and brings back endless enemies. A record is built from the client role
 * of the same identifier, so a role is created by message first and its record follows on the next
 * frame. Records of dead players move to m_dictDeadPlayer, which keeps their items readable until
 * rebirth. StartGame empties the record tables, so GenerateServerRole has to come after it;
 * SavePlayerItem before it carries items into the next game.
 */
#include "server/GameServer.h"

#include <algorithm>

#include "core/AppConst.h"
#include "core/DelayInvoke.h"
#include "engine/DeviceScope.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/ReconnectMgr.h"
#include "server/SPlayerInfoMgr.h"
#include "server/ServerMessage.h"
#include "server/ServerRoleFactory.h"
#include "world/BomberMan.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

// A new device has no map loaded and no fire burning.
const DeviceScope::OnReset kForgetMatch([] {
    GameServer::curtMapData.reset();
    AttackMgr::Reset();
});

NetServer& Server() {
    return NetworkMgr::Instance().server();
}

// A missing key reads as 0 and is not added, so a player without a life entry counts as having no
// life left.
int32_t ValueOr0(const tsl::ordered_map<std::string, int32_t>& dict, const std::string& key) {
    auto it = dict.find(key);
    return it == dict.end() ? 0 : it->second;
}

}  // namespace

void GameServer::OnStartServer() {
    m_gameState = GAME_STATE::WAITING;
    ClearMatchRoles();
    // The registry is asked at each call, so the answer follows a player whose connection changes;
    // an unknown player gives nullopt.
    NetworkFunc::SetPlayerConnectionLookup([](const std::string& guidPlayer) -> std::optional<int> {
        SPlayerInfo player;
        if (!SPlayerInfoMgr::Instance().GetPlayerInfo(guidPlayer, player)) return std::nullopt;
        return player.connectionId;
    });
    ServerMessage::Instance().RegisterHandlers();
}

void GameServer::OnStopServer() {
    m_gameState = GAME_STATE::NONE;
    SPlayerInfoMgr::Instance().ClearAll();
}

// The host-side roles of a match that was left point at client objects that are gone: kept into the
// next match, they would die there on its first frame and cost their players a life.
void GameServer::ClearMatchRoles() {
    m_listEndlessDeadEnemy.clear();
    m_dictPlayerWaitReborn.clear();
    m_dictServerRole.clear();
    m_dictDeadPlayer.clear();
}

// Without a map nothing changes, not even the state. The items in m_roleItemLastGame are left
// alone, as GenerateServerRole still has to hand them out.
void GameServer::StartGame() {
    if (!curtMapData) return;
    ClearMatchRoles();
    m_timeoutStart.Start();
    AttackMgr::Reset();
    ResetPlayerInfo();
    m_gameState = GAME_STATE::PLAYING;
    m_timeLeft = static_cast<float>(curtMapData->playTime);
    m_dictOverTeam.clear();
    m_winningTeam = TEAM::NONE;
    // Endless mode has no countdown: Update lowers only a time above 0, so the clock rests here.
    if (GlobalData::gameMode == GAME_MODE::ENDLESS) m_timeLeft = 0;
}

void GameServer::GenerateServerRole() {
    m_dictServerRole.clear();
    for (Role* role : RoleMgr::Instance().AllRole()) {
        std::unique_ptr<SRole> sRole = ServerRoleFactory::Create(role, curtMapData.get());
        if (!sRole) continue;
        auto kept = m_roleItemLastGame.find(role->guid());
        if (kept != m_roleItemLastGame.end())
            for (MAP_ITEM item : kept->second)
                sRole->AddItem(item);
        m_dictServerRole[role->guid()] = std::move(sRole);
    }
    // Saved items are handed out once; left in place, they would be given again the next time all
    // records are built.
    m_roleItemLastGame.clear();
}

// Null items means the role starts with none. A record already filed under the identifier is
// replaced, but stays when the factory returns nothing.
void GameServer::GenerateServerRole(const std::string& guidRole, const std::vector<MAP_ITEM>* items) {
    std::unique_ptr<SRole> sRole =
        ServerRoleFactory::Create(RoleMgr::Instance().GetRole(guidRole), curtMapData.get());
    if (!sRole) return;
    if (items)
        for (MAP_ITEM item : *items)
            sRole->AddItem(item);
    m_dictServerRole[guidRole] = std::move(sRole);
}

SRole* GameServer::GetRole(const std::string& guidRole) const {
    auto it = m_dictServerRole.find(guidRole);
    return it == m_dictServerRole.end() ? nullptr : it->second.get();
}

void GameServer::Update() {
    // Runs in every state and also while time stands still; everything below needs a match that is
    // playing and a running clock.
    ReconnectMgr::Instance().Update(m_gameState == GAME_STATE::PLAYING);
    if (Time::timeScale() < 0.001f || m_gameState != GAME_STATE::PLAYING) return;
    // The last step may go below zero: 0.01 left and a frame of 0.02 give -0.01, so test for the
    // end with <= 0, not with equality.
    if (m_timeLeft > 0) m_timeLeft -= Time::deltaTime();
    // Before the roles, so that fire which has just run out hurts nobody in this frame.
    AttackMgr::ProcessTimeoutAttackInfo();
    ProcessServerRole();
    ProcessMapItem();
    ProcessEndlessBorn();
    // StartGame and ContinueGame both restart this timer, so neither can be judged over within its
    // first START_PROTECT_TIME.
    if (m_timeoutStart.IsTimeOut(START_PROTECT_TIME)) ProcessGameOver();
}

// The dead are only noted during the loop and taken out after it. The loop indexes the table's own
// vector with a size read once, so Process must not add or remove records: an erase would shift
// the rest and run the index past the end.
void GameServer::ProcessServerRole() {
    std::vector<std::string> dead;
    // With many roles the records and their client roles are more than the caches hold: asked for
    // a few records ahead (the record, then the parts of its role that the record reads), their
    // loads overlap the work on the records before.
    constexpr size_t kRecordAhead = 8, kRoleAhead = 4;
    const auto& records = m_dictServerRole.values_container();
    const size_t n = records.size();
    for (size_t i = 0; i < n; ++i) {
        // At i = 0 this asks for record 8 and, below, for the client role of record 4. Reading
        // record 4 to get that address is cheap by then, as it was itself asked for four turns
        // earlier.
        if (i + kRecordAhead < n) __builtin_prefetch(records[i + kRecordAhead].second.get());
        if (i + kRoleAhead < n)
            if (const auto* role =
                    reinterpret_cast<const char*>(records[i + kRoleAhead].second->clientAddress())) {
                // The offsets follow the layout of the client role. A wrong one costs speed and
                // not correctness, since a prefetch does not fault; revisit them when the fields
                // that Process reads move.
                __builtin_prefetch(role);
                __builtin_prefetch(role + 128);
                __builtin_prefetch(role + 192);
            }
        SRole& role = *records[i].second;
        role.Process();
        if (!role.isAlive()) dead.push_back(records[i].first);
    }
    for (const std::string& guid : dead) {
        auto it = m_dictServerRole.find(guid);
        // Moved out before the erase, so the record outlives its table entry: ProcessDeadRole can
        // still read it, while GetRole no longer finds it.
        std::unique_ptr<SRole> role = std::move(it.value());
        m_dictServerRole.erase(it);
        ProcessDeadRole(*role);
        // Other records are destroyed at the end of this turn; a player's is kept because
        // SavePlayerItem may still want its items.
        if (role->isPlayer()) m_dictDeadPlayer[guid] = std::move(role);
    }
}

void GameServer::ProcessDeadRole(SRole& role) {
    if (role.roleType() == ROLE_TYPE::Bomb) return;
    if (role.isPlayer())
        PrepareRebornPlayer(role);
    else
        ProcessKillEnemyScore(role);
    // Balloon entries carry no time and do not run out as fire does; left behind, this one would
    // go on hurting at its last position.
    if (dynamic_cast<SBalloon*>(&role)) AttackMgr::RemoveBalloonInfo(role.guid());
    if (GlobalData::gameMode != GAME_MODE::ENDLESS || role.isPlayer() || !role.CanContinualBorn()) return;
    // ProcessEndlessBorn leaves an enemy listed when it brings it back, so a second death finds it
    // here already. Listed twice, it would be drawn twice as often.
    if (std::find(m_listEndlessDeadEnemy.begin(), m_listEndlessDeadEnemy.end(), role.guid()) ==
        m_listEndlessDeadEnemy.end())
        m_listEndlessDeadEnemy.push_back(role.guid());
}

void GameServer::SaveRebornInfo(const SRole& role) {
    RebornInfo info;
    info.guidRole = role.guid();
    info.roleType = role.roleType();
    info.listItem = role.GetAllItem();
    if (Role* client = role.GetClientRole()) info.posGrid = client->posGrid();
    // The key is read before the assignment moves info away; std::move by itself is only a cast.
    m_dictPlayerWaitReborn[info.guidRole] = std::move(info);
}

// Does nothing without a life left or without saved rebirth data. The data is used up here, so a
// second call for the same death creates no second player.
void GameServer::OnRebornPlayer(const std::string& guidRole, ROLE_TYPE roleType, bool bStartInvincible) {
    if (ValueOr0(m_dictLife, guidRole) <= 0) return;
    auto it = m_dictPlayerWaitReborn.find(guidRole);
    if (it == m_dictPlayerWaitReborn.end()) return;
    const RebornInfo info = it->second;
    m_dictPlayerWaitReborn.erase(it);
    MsgCreatePlayer msg;
    msg.guid = info.guidRole;
    msg.posGrid = info.posGrid;
    // NONE stands for the kind the player had before.
    msg.roleType = roleType == ROLE_TYPE::NONE ? info.roleType : roleType;
    msg.items = info.listItem;
    Server().SendToAll(MsgDefine::CreatePlayer, msg);
    // The record needs the client role that CreatePlayer brings, hence the wait of a frame. info
    // is captured by value as its entry is already erased, and the Ref guards against a server
    // gone by then.
    DelayInvoke::Instance()->InvokeNextFrame([this, ref = Ref<GameServer>(this), info] {
        if (!ref) return;
        GenerateServerRole(info.guidRole, &info.listItem);
        m_dictDeadPlayer.erase(info.guidRole);
    });
    if (bStartInvincible) SetBornInvincible(guidRole);
}

// Waits a frame as well, because OnRebornPlayer queues the new record just before; this counts on
// running after it. With no record found, nothing is sent.
void GameServer::SetBornInvincible(const std::string& guidRole) {
    DelayInvoke::Instance()->InvokeNextFrame([this, ref = Ref<GameServer>(this), guidRole] {
        SRole* role = ref ? GetRole(guidRole) : nullptr;
        if (!role) return;
        role->StartBornInvincible();
        MsgRoleGuid msg;
        msg.guid = guidRole;
        Server().SendToAll(MsgDefine::BornInvincible, msg);
    });
}

void GameServer::ChangeRole(const std::string& guidRole, ROLE_TYPE roleType) {
    // A dead player changes what it comes back as.
    if (SRole* role = GetRole(guidRole)) SaveRebornInfo(*role);
    // The new record arrives with the next frame's callback, so the old one can be erased right
    // after this call. In between, GetRole returns null for the player.
    OnRebornPlayer(guidRole, roleType, false);
    m_dictServerRole.erase(guidRole);
}

// Tells the clients only; the host's record stays as it is. Without a client role the message
// keeps its default cell.
void GameServer::OnSelectRole(const std::string& guidRole, ROLE_TYPE roleType) {
    MsgCreatePlayer msg;
    msg.guid = guidRole;
    msg.roleType = roleType;
    if (Role* role = RoleMgr::Instance().GetRole(guidRole)) msg.posGrid = role->posGrid();
    Server().SendToAll(MsgDefine::CreatePlayer, msg);
}

void GameServer::ProcessMapItem() {
    MapLayer* map = MapLayer::Instance();
    if (!map) return;
    for (Role* role : RoleMgr::Instance().AllRole()) {
        if (!role->IsCanGetMapItem() || !role->isAlive()) continue;
        MapItem* item = map->GetHideItem(role->posGrid());
        if (!item || !IsItemKind(item->ItemType())) continue;
        // A refused item sends no message: what this role may not take is left for another.
        if (!GiveMapItem(*role, item->ItemType())) continue;
        MsgGainMapItem msg;
        msg.guidRole = role->guid();
        msg.posGrid = role->posGrid();
        msg.itemType = item->ItemType();
        Server().SendToAll(MsgDefine::GainMapItem, msg);
    }
}

// Bomb items need a BomberMan, and an item that can be owned once is refused when already held.
// Returns true only when the record really received the item.
bool GameServer::GiveMapItem(Role& role, MAP_ITEM item) {
    const bool bomberOnly = item == MAP_ITEM::ITEM_BOMB || item == MAP_ITEM::ITEM_BOMB_LEN;
    if (bomberOnly && !dynamic_cast<BomberMan*>(&role)) return false;
    SRole* sRole = GetRole(role.guid());
    if (!sRole) return false;
    if (IsOwnOneItemKind(item) && sRole->HasItem(item)) return false;
    sRole->AddItem(item);
    return true;
}

void GameServer::GainRewardItem(const MsgGainRewardItem* msg) {
    if (!msg || msg->items.empty()) return;
    SRole* role = GetRole(msg->guidRole);
    if (!role) return;
    // Extra time belongs to the match and not to the role: the clock grows, clients get the new
    // total, and no reward message follows. The role must still have a record, as checked above.
    if (msg->items.front() == MAP_ITEM::ITEM_ADD_TIME) {
        m_timeLeft += AppConst::ITEM_ADD_TIME_SECONDS;
        MsgUpdateLeftTime time;
        time.leftTime = m_timeLeft;
        Server().SendToAll(MsgDefine::UpdateLeftTime, time);
        return;
    }
    for (MAP_ITEM item : msg->items)
        role->AddItem(item);
    Server().SendToAll(MsgDefine::GainRewardItem, *msg);
}

void GameServer::ProcessEndlessBorn() {
    if (GlobalData::gameMode != GAME_MODE::ENDLESS || !curtMapData) return;
    if (!m_timeOutEndlessGenerate.IsTimeOut(ENDLESS_BORN_INTERVAL)) return;
    // Restarted before the list is looked at, so a turn without a birth also waits the full
    // interval, and at most one enemy comes back per interval.
    m_timeOutEndlessGenerate.Start();
    if (m_listEndlessDeadEnemy.empty()) return;
    // The upper bound is the last index; the empty list had to be turned away above, or the bound
    // would be -1.
    const std::string guid =
        m_listEndlessDeadEnemy[Random::Int(0, static_cast<int>(m_listEndlessDeadEnemy.size()) - 1)];
    const RoleData* data = curtMapData->GetRoleData(guid);
    // When the enemy drawn is still on the map, this turn passes without a birth; no other is
    // drawn.
    if (!data || RoleMgr::Instance().GetRole(guid)) return;
    ServerMessage::CreateEnemy(*data);
    MsgRoleGuid behaviour;
    behaviour.guid = guid;
    Server().SendToAll(MsgDefine::StartRoleBehaviour, behaviour);
    DelayInvoke::Instance()->InvokeNextFrame([this, ref = Ref<GameServer>(this), guid] {
        if (ref) GenerateServerRole(guid, nullptr);
    });
}

void GameServer::SavePlayerItem() {
    m_roleItemLastGame.clear();
    for (auto& [guid, role] : m_dictDeadPlayer)
        m_roleItemLastGame[guid] = role->GetAllItem();
    // The living come second, so for a player found in both tables the items of the living record
    // win.
    for (auto& [guid, role] : m_dictServerRole)
        if (role->isPlayer()) m_roleItemLastGame[guid] = role->GetAllItem();
}

// The pointer leads into the table and is good only until SavePlayerItem or the GenerateServerRole
// for all roles clears it.
const std::vector<MAP_ITEM>* GameServer::GetRoleItemLastGame(const std::string& guidRole) const {
    auto it = m_roleItemLastGame.find(guidRole);
    return it == m_roleItemLastGame.end() ? nullptr : &it->second;
}

void GameServer::ContinueGame() {
    if (!curtMapData) return;
    m_timeoutStart.Start();
    m_gameState = GAME_STATE::PLAYING;
    // Lives come before the rebirths below, since OnRebornPlayer turns away a player without any.
    // Every registered player gets them, but only those with saved rebirth data are created anew.
    // Unlike StartGame, the role records stay, so the match goes on with the enemies it had.
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        m_dictLife[player.guidPlayer] = AppConst::LIFE_AMOUNT;
    m_timeLeft = static_cast<float>(curtMapData->playTime);
    m_dictOverTeam.clear();
    m_winningTeam = TEAM::NONE;
    BroadcastLife();
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        OnRebornPlayer(player.guidPlayer, ROLE_TYPE::NONE, true);
    MsgContineGame msg;
    msg.playTime = curtMapData->playTime;
    Server().SendToAll(MsgDefine::ContinueGame, msg);
}

void GameServer::ExitGame() {
    // With the state changed first, Update stops at its check. The pilots go before the records of
    // the roles they steer; the computer bombers themselves stay seated.
    m_gameState = GAME_STATE::NONE;
    ComputerBomberMgr::Instance().StopSteering();
    ClearMatchRoles();
    AttackMgr::Reset();
    Server().SendToAll(MsgDefine::ExitGame, MsgNone{});
}

}  // namespace bg
