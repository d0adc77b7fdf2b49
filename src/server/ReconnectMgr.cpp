/*
 * Keeps a dropped player's seat in a running match so that its device can take it back.
 * IssueSecrets gives players a random secret; when a connection drops, KeepSeat lets a computer
 * steer the bomber and notes the time in m_kept. OnReconnect checks the secret, moves the player
 * to the new connection and sends it the match as it stands. Update releases seats whose grace
 * time is over or whose match has ended. A seat can only be kept for a player holding a secret, so
 * IssueSecrets has to come first.
 */
#include "server/ReconnectMgr.h"

#include <random>
#include <vector>

#include "engine/DeviceScope.h"
#include "engine/Guid.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/Bomb.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

NetServer& Server() {
    return NetworkMgr::Instance().server();
}

// Not the game's seeded generator: a replayed seed must not replay the secrets.
std::string NewSecret() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string secret;
    secret.reserve(ReconnectMgr::SECRET_CHARS);
    while (secret.size() < ReconnectMgr::SECRET_CHARS) {
        // One draw of 32 bits gives eight characters, lowest four bits first: 0x1a2b begins with
        // "b2a1". The size test in the inner loop stops midway if fewer are needed.
        const uint32_t bits = device();
        for (int shift = 0; shift < 32 && secret.size() < ReconnectMgr::SECRET_CHARS; shift += 4)
            secret.push_back(kHex[(bits >> shift) & 0xf]);
    }
    return secret;
}

// Takes as long whatever the first differing character, so timing tells nothing of the secret.
bool SameSecret(const std::string& a, const std::string& b) {
    // Only the length can end the comparison early.
    if (a.size() != b.size()) return false;
    // Collects every differing bit: 'a' against 'b' leaves 3, and no later equal character can
    // clear it.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// HasInstance is asked first, since Instance() would create a match loop just to answer.
bool IsMatchPlaying() {
    return GameServer::HasInstance() && GameServer::Instance()->gameState() == GAME_STATE::PLAYING;
}

// The computer's last move would carry the bomber on, on every device but the returning one, which
// shows it standing: it stops everywhere, at the place the host has it.
void StopWhereItStands(const std::string& guid) {
    const Role* bomber = RoleMgr::Instance().GetRole(guid);
    if (!bomber) return;
    MsgPlayerMove stop;
    stop.guid = guid;
    stop.posWorld = bomber->transform().position();
    stop.dierction = Vector2(0, 0);
    Server().SendToAll(MsgDefine::PlayerMove, stop);
}

}  // namespace

// The instance belongs to the current device scope, so a simulated match in its own scope shares
// no seats or secrets with another.
ReconnectMgr& ReconnectMgr::Instance() {
    return DeviceScope::Instance<ReconnectMgr>([] { return new ReconnectMgr(); });
}

void ReconnectMgr::IssueSecrets() {
    // Secrets from an earlier call stop working here, also for players who get no new one.
    m_secrets.clear();
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    for (const SPlayerInfo& player : players.AllPlayerInfo()) {
        STeamInfo team;
        // Skips players without a positive connection number, and watchers, who have no bomber to
        // keep.
        if (player.connectionId <= 0 || !players.GetTeamInfo(player.guidPlayer, team) ||
            team.team == TEAM::NONE)
            continue;
        MsgMatchSecret msg;
        msg.guid = player.guidPlayer;
        msg.secret = NewSecret();
        m_secrets[player.guidPlayer] = msg.secret;
        Server().SendToClient(player.connectionId, MsgDefine::MatchSecret, msg);
    }
}

// Returns true when the seat is kept. On false the player has not been handed to a computer, and
// the caller still has the drop to deal with.
bool ReconnectMgr::KeepSeat(int32_t connectionId) {
    SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    SPlayerInfo player;
    // The order of the tests matters: a playing match guarantees the GameServer used for GetLife,
    // and GetPlayerInfo fills in the guid that the later tests read. A player with no lives left
    // keeps no seat.
    if (!IsMatchPlaying() || !players.GetPlayerInfo(connectionId, player) ||
        !m_secrets.contains(player.guidPlayer) || GameServer::Instance()->GetLife(player.guidPlayer) <= 0)
        return false;
    if (!players.ChangeConnection(player.guidPlayer, m_nextConnectionId--, player.userName + STAND_IN_SUFFIX))
        return false;
    // The local copy still has the name without the suffix, which OnReconnect puts back. Unscaled
    // time keeps the grace period independent of the game's time scale.
    m_kept[player.guidPlayer] = {player.userName, Time::unscaledTime()};
    ComputerBomberMgr::Instance().StandIn(player.guidPlayer);
    Log::Info("ReconnectMgr: {0} dropped; a computer steers its bomber for up to {1} s.", player.guidPlayer,
              GRACE_SECONDS);
    return true;
}

void ReconnectMgr::OnReconnect(const MsgMatchSecret& msg, NetMessage& netMsg) {
    SPlayerInfo known;
    const char* refusal = nullptr;
    auto secret = m_secrets.find(msg.guid);
    // A device restarted quickly is back before the host noticed its old connection die: the secret
    // shows the old connection is stale, so it goes as a dropped one would.
    SPlayerInfo stale;
    // KeepSeat stands last because it changes the seat: it must run only once the secret matches
    // and the player is known to sit on another, positive connection.
    if (!m_kept.contains(msg.guid) && secret != m_secrets.end() && SameSecret(msg.secret, secret->second) &&
        SPlayerInfoMgr::Instance().GetPlayerInfo(msg.guid, stale) && stale.connectionId > 0 &&
        stale.connectionId != netMsg.connectionId && KeepSeat(stale.connectionId)) {
        Log::Info("ReconnectMgr: {0} is back on a new connection; its old connection {1} is closed.",
                  msg.guid, stale.connectionId);
        // Closed only after KeepSeat has moved the player off this number, so that the closing
        // connection no longer leads to the seat.
        Server().DisconnectPeer(stale.connectionId);
        secret = m_secrets.find(msg.guid);
    }
    // The tests build on each other: the secret is compared only after its entry is known to
    // exist. The reason goes to the log alone; the client just learns that it was refused.
    if (SPlayerInfoMgr::Instance().GetPlayerInfo(netMsg.connectionId, known))
        refusal = "the connection already has its player";
    else if (!m_kept.contains(msg.guid) || secret == m_secrets.end())
        refusal = "no seat is kept for that player";
    else if (!SameSecret(msg.secret, secret->second))
        refusal = "the secret is wrong";
    MsgReconnectAnswer answer;
    answer.guid = msg.guid;
    if (refusal) {
        // The identifier is logged; the secret, right or wrong, never is.
        Log::Info("ReconnectMgr: reconnect of {0} from connection {1} refused: {2}.", msg.guid,
                  netMsg.connectionId, refusal);
        answer.accepted = false;
        Server().SendToClient(netMsg.connectionId, MsgDefine::Reconnect, answer);
        return;
    }
    // Copied before the erase because the name is needed afterwards. The secret stays in
    // m_secrets, so a second drop in the same match can be kept too.
    const Kept kept = m_kept[msg.guid];
    m_kept.erase(msg.guid);
    SPlayerInfoMgr::Instance().ChangeConnection(msg.guid, netMsg.connectionId, kept.userName);
    ComputerBomberMgr::Instance().HandBack(msg.guid);
    answer.accepted = true;
    Server().SendToClient(netMsg.connectionId, MsgDefine::Reconnect, answer);
    SendMatchState(netMsg.connectionId);
    // Sent after the match state, so the returning client has been told of its bomber before the
    // message that stops it.
    StopWhereItStands(msg.guid);
    Log::Info("ReconnectMgr: {0} is back on connection {1} and steers its bomber again.", msg.guid,
              netMsg.connectionId);
}

// The match as the host's own client shows it now, in the messages a joining client is sent for a
// new match: the players, the map with the walls and items left, the roles where they stand, the
// bombs laid, then lives, scores and the time left.
void ReconnectMgr::SendMatchState(int32_t connectionId) const {
    NetServer& server = Server();
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    GameServer& game = *GameServer::Instance();
    MsgGameInfo mode;
    mode.gameMode = GlobalData::gameMode;
    server.SendToClient(connectionId, MsgDefine::GameInfo, mode);
    for (const SPlayerInfo& player : players.AllPlayerInfo()) {
        MsgPlayerInfo enter;
        enter.guid = player.guidPlayer;
        enter.userName = player.userName;
        server.SendToClient(connectionId, MsgDefine::PlayerEnter, enter);
        STeamInfo team;
        if (players.GetTeamInfo(player.guidPlayer, team))
            server.SendToClient(connectionId, MsgDefine::UpdateTeamInfo, TeamInfoUtility::ToMsg(team));
    }
    MsgMapExtraInfo extra;
    // The map time is what remains, not the full length: with 45 seconds left the client is told
    // 45.
    extra.mapTime = game.timeLeft();
    server.SendToClient(connectionId, MsgDefine::MapExtraInfo, extra);
    const MapLayer* map = MapLayer::Instance();
    if (!map) return;
    // One message for the whole map: a message for each item would run past a connection's budget.
    MsgMatchMap mapState;
    mapState.size = map->GetMapSize();
    mapState.groundType = GameServer::curtMapData ? GameServer::curtMapData->groundType : GROUND_TYPE::TYPE1;
    // Cells and items are filled in step, so the same index describes one map item.
    for (const auto& items : {map->AllHideItem(), map->AllBlockItem()}) {
        for (const MapItem* item : items) {
            mapState.cells.push_back(item->posGrid());
            mapState.items.push_back(item->ItemType());
        }
    }
    server.SendToClient(connectionId, MsgDefine::MatchMap, mapState);
    std::vector<const Bomb*> bombs;
    // Every other role in as few messages as fit a packet with room to spare.
    constexpr size_t kRolesPerMessage = 1000;
    MsgMatchRoles others;
    const auto sendOthers = [&] {
        // The test avoids an empty message when the number of roles is an exact multiple of the
        // limit, or zero.
        if (!others.roles.empty()) server.SendToClient(connectionId, MsgDefine::MatchRoles, others);
        others = {};
    };
    for (Role* role : RoleMgr::Instance().AllRole()) {
        if (!role->isAlive()) continue;
        // Bombs are in the role registry as well, so they are picked out first and held back until
        // their owners have been sent.
        if (const auto* bomb = dynamic_cast<const Bomb*>(role)) {
            bombs.push_back(bomb);
        } else if (role->isPlayer()) {
            MsgCreatePlayer create;
            create.guid = role->guid();
            create.posGrid = role->posGrid();
            create.roleType = role->roleType();
            // The items come from the host-side role; a player without one is sent with an empty
            // list.
            if (const SRole* hostRole = game.GetRole(role->guid())) create.items = hostRole->GetAllItem();
            server.SendToClient(connectionId, MsgDefine::CreatePlayer, create);
        } else {
            MsgCreateEnemy& create = others.roles.emplace_back();
            create.guid = role->guid();
            create.roleType = role->roleType();
            create.posGrid = role->posGrid();
            const RoleData* data = nullptr;
            if (GameServer::curtMapData) {
                auto it = GameServer::curtMapData->dictRole.find(role->guid());
                if (it != GameServer::curtMapData->dictRole.end()) data = &it->second;
            }
            // Not every role has map data, so data can be shorter than roles and the indexes do
            // not match; guidRole links the two. Three roles of which only the last has data give
            // one entry.
            if (data) {
                MsgRoleData& values = others.data.emplace_back();
                values.guidRole = data->guidRole;
                values.nData1 = data->data1;
                values.nData2 = data->data2;
                values.nData3 = data->data3;
            }
            if (others.roles.size() == kRolesPerMessage) sendOthers();
        }
    }
    // Sends the remainder: 2500 roles make two full messages in the loop and one of 500 here.
    sendOthers();
    // A bomb is laid by its bomber, which the client has by now; its fuse starts again there.
    for (const Bomb* bomb : bombs) {
        MsgSetBomb laid;
        laid.guidOwner = bomb->guidOwner();
        laid.posGrid = bomb->posGrid();
        laid.guidBomb = bomb->guid();
        server.SendToClient(connectionId, MsgDefine::SetBomb, laid);
    }
    server.SendToClient(connectionId, MsgDefine::StartGame, MsgNone{});
    // The returning client gets the lives and scores of all players, whereas during play SendLife
    // tells a player only its own.
    for (const SPlayerInfo& player : players.AllPlayerInfo()) {
        MsgUpdateLife life;
        life.guidRole = player.guidPlayer;
        life.nLife = game.GetLife(player.guidPlayer);
        server.SendToClient(connectionId, MsgDefine::UpdateLife, life);
        MsgUpdateScore score;
        score.guidRole = player.guidPlayer;
        score.nScore = game.GetScore(player.guidPlayer);
        score.nKillAmount = game.GetKill(player.guidPlayer);
        server.SendToClient(connectionId, MsgDefine::UpdateScore, score);
    }
    MsgUpdateLeftTime left;
    left.leftTime = game.timeLeft();
    server.SendToClient(connectionId, MsgDefine::UpdateLeftTime, left);
}

void ReconnectMgr::Update(bool matchPlaying) {
    // Release erases from m_kept, which would break a loop over it, so the guids are copied first.
    // A seat dropped at second 100 is due at 100 plus GRACE_SECONDS, or at once when the match is
    // not playing.
    std::vector<std::string> due;
    for (const auto& [guid, kept] : m_kept)
        if (!matchPlaying || Time::unscaledTime() - kept.since >= GRACE_SECONDS) due.push_back(guid);
    for (const std::string& guid : due)
        Release(guid);
}

// The guid must not be a reference to a key inside m_kept or m_secrets, because the erases would
// destroy it while it is still in use; Update passes its own copies. With both entries gone, a
// late reconnect finds no seat.
void ReconnectMgr::Release(const std::string& guid) {
    m_kept.erase(guid);
    m_secrets.erase(guid);
    ComputerBomberMgr::Instance().HandBack(guid);
    SPlayerInfo player;
    if (!SPlayerInfoMgr::Instance().GetPlayerInfo(guid, player)) return;
    Log::Info("ReconnectMgr: {0} did not come back in time; its bomber leaves.", guid);
    SPlayerInfoMgr::Instance().DelPlayerInfo(player);
    MsgRoleGuid leave;
    leave.guid = guid;
    Server().SendToAll(MsgDefine::PlayerLeave, leave);
}

// Hands every bomber back before the list is emptied. Unlike Release it removes no player and
// announces no leave; when the host stops, the registry is cleared by the stop callback.
void ReconnectMgr::Clear() {
    for (const auto& [guid, kept] : m_kept)
        ComputerBomberMgr::Instance().HandBack(guid);
    m_kept.clear();
    m_secrets.clear();
}

}  // namespace bg
