/*
 * Runs the room around a match on the host: it seats and releases players, records their teams and
 * roles, loads a map and starts play. A connection gets its seat through OnPlayerInfo, and later
 * requests are judged against the records made there, mostly through the checks of
 * ServerGameMessage. LoadGame leaves its map in GameServer::curtMapData and announces players and
 * enemies to the clients; StartGame refuses to go on without that map. The host's own role records
 * follow one frame after the start, once the announced roles exist on its client.
 */
#include "server/ServerMessage.h"

#include <algorithm>

#include "core/DelayInvoke.h"
#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "map/MapDataMgr.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/ReconnectMgr.h"
#include "server/SPlayerInfoMgr.h"
#include "server/ServerGameMessage.h"
#include "server/TeamInfoUtility.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

NetServer& Server() {
    return NetworkMgr::Instance().server();
}

void OnDisconnected(NetMessage& netMsg) {
    Log::Info("ServerMessage.OnDisconnected");
    SPlayerInfo player;
    // A connection that closed before it registered a player has no seat to give up and nobody to
    // announce.
    if (!SPlayerInfoMgr::Instance().GetPlayerInfo(netMsg.connectionId, player) || player.guidPlayer.empty())
        return;
    // A player who leaves on purpose gives its seat up; a lost one may come back.
    if (!netMsg.peerLeft && ReconnectMgr::Instance().KeepSeat(netMsg.connectionId)) return;
    // The record is removed first; the local copy still holds the identifier that the farewell
    // message needs. When the seat is kept instead, this is not reached, so the others are not
    // told of a departure.
    SPlayerInfoMgr::Instance().DelPlayerInfo(player);
    MsgRoleGuid msg;
    msg.guid = player.guidPlayer;
    Server().SendToAll(MsgDefine::PlayerLeave, msg);
}

// A connection speaks for one player, and an identifier belongs to one connection: anything else
// would let a peer take over another player's team record and role.
bool MayRegister(const MsgPlayerInfo& msg, int32_t connectionId) {
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    SPlayerInfo known;
    // Stays null when nothing speaks against the player, and otherwise holds the reason for the
    // log. The lookups fill the scratch record only because they need somewhere to write.
    const char* refusal = nullptr;
    if (msg.guid.empty())
        refusal = "it names no player";
    else if (players.GetPlayerInfo(connectionId, known))
        refusal = "the connection already has its player";
    else if (players.GetPlayerInfo(msg.guid, known))
        refusal = "another connection has that player";
    if (!refusal) return true;
    Log::Info("ServerMessage.OnPlayerInfo: player {0} from connection {1} refused: {2}.", msg.guid,
              connectionId, refusal);
    return false;
}

void OnPlayerInfo(const MsgPlayerInfo& msg, NetMessage& netMsg) {
    Log::Info("ServerMessage.OnPlayerInfo");
    if (!MayRegister(msg, netMsg.connectionId)) return;
    SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    // The first player to register while there is no host player becomes it, and the host-only
    // requests depend on this identifier.
    if (players.hostPlayerId.empty()) players.hostPlayerId = msg.guid;
    // Comes before the loop below, so that the newcomer is told of the seats as they stand after
    // room was made.
    ComputerBomberMgr::Instance().MakeSeatForNewcomer();
    // The newcomer is not in the list yet, so it hears here only of those before it, and of itself
    // once, through the message to everybody further down.
    for (const SPlayerInfo& earlier : players.AllPlayerInfo()) {
        MsgPlayerInfo enter;
        enter.guid = earlier.guidPlayer;
        enter.userName = earlier.userName;
        Server().SendToClient(netMsg.connectionId, MsgDefine::PlayerEnter, enter);
        STeamInfo team;
        if (players.GetTeamInfo(earlier.guidPlayer, team))
            Server().SendToClient(netMsg.connectionId, MsgDefine::UpdateTeamInfo,
                                  TeamInfoUtility::ToMsg(team));
    }
    players.AddPlayerInfo({msg.guid, netMsg.connectionId, msg.userName});
    Server().SendToAll(MsgDefine::PlayerEnter, msg);
    // The amount is read after the newcomer was added and so counts it: with two players seated
    // before, AssignTeam is given 3.
    const STeamInfo assigned = TeamInfoUtility::AssignTeam(msg.guid, players.GetPlayerAmount(),
                                                           GlobalData::gameMode == GAME_MODE::VERSUS);
    players.UpdateTeamInfo(assigned);
    Server().SendToClient(netMsg.connectionId, MsgDefine::UpdateTeamInfo, TeamInfoUtility::ToMsg(assigned));
}

// Answers any connection, registered or not, so a device can ask for the mode before it has a
// player.
void OnGameInfo(NetMessage& netMsg) {
    MsgGameInfo msg;
    msg.gameMode = GlobalData::gameMode;
    Server().SendToClient(netMsg.connectionId, MsgDefine::GameInfo, msg);
}

// A player plays on a team of the mode (TEAM1 outside versus); the host player may also watch
// (TEAM::NONE: no bomber of its own), as a dedicated host or over a match of computer bombers.
bool IsTeamAllowed(const MsgTeamInfo& msg, const NetMessage& netMsg) {
    const bool versus = GlobalData::gameMode == GAME_MODE::VERSUS;
    // Both the identifier and the connection must be the host player's. The host also speaks for
    // computer bombers, but cannot turn one of them into a watcher this way.
    if (msg.team == TEAM::NONE && msg.guid == SPlayerInfoMgr::Instance().hostPlayerId &&
        SPlayerInfoMgr::Instance().IsHostConnection(netMsg.connectionId))
        return true;
    // The range test relies on TEAM1 to TEAM4 standing in order in the enumeration. In versus
    // TEAM3 passes; in another mode only TEAM1 does.
    if (versus ? msg.team >= TEAM::TEAM1 && msg.team <= TEAM::TEAM4 : msg.team == TEAM::TEAM1) return true;
    Log::Info("ServerMessage: UpdateTeamInfo for player {0} from connection {1} dropped: no team {2} here.",
              msg.guid, netMsg.connectionId, EnumName(msg.team));
    return false;
}

// Sides are taken in the room: a switch during a match would carry a player over to the winners. The
// sender is told the record it keeps, so that its device shows the side it plays on.
bool KeepsSideDuringMatch(const MsgTeamInfo& msg, const NetMessage& netMsg) {
    // Passes when no match is playing, when the player has no record yet, or when the team stays
    // the same. The last case lets a request that changes only the role kind through during a
    // match.
    STeamInfo known;
    if (!GameServer::HasInstance() || GameServer::Instance()->gameState() != GAME_STATE::PLAYING ||
        !SPlayerInfoMgr::Instance().GetTeamInfo(msg.guid, known) || known.team == msg.team)
        return true;
    Log::Info(
        "ServerMessage: UpdateTeamInfo for player {0} from connection {1} dropped: a match is playing "
        "on {2}.",
        msg.guid, netMsg.connectionId, EnumName(known.team));
    Server().SendToClient(netMsg.connectionId, MsgDefine::UpdateTeamInfo, TeamInfoUtility::ToMsg(known));
    return false;
}

// The order of the checks matters: the last one answers the sender with a stored record, so it
// runs only once the sender, the kind and the team have been accepted.
void OnUpdateTeamInfo(const MsgTeamInfo& msg, NetMessage& netMsg) {
    // The kind recorded here is what the player is made as when the match loads.
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "UpdateTeamInfo") ||
        !ServerGameMessage::IsPlayerKind(msg.roleType, msg.guid, "UpdateTeamInfo") ||
        !IsTeamAllowed(msg, netMsg) || !KeepsSideDuringMatch(msg, netMsg))
        return;
    SPlayerInfoMgr::Instance().UpdateTeamInfo(TeamInfoUtility::FromMsg(msg));
    Server().SendToAll(MsgDefine::UpdateTeamInfo, msg);
}

// As with a change of role in play, the old role is removed on every client before GameServer is
// given the new choice.
void OnSelectRole(const MsgChangeRole& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "SelectRole") ||
        !ServerGameMessage::IsPlayerKind(msg.roleType, msg.guidRole, "SelectRole"))
        return;
    MsgRoleGuid del;
    del.guid = msg.guidRole;
    Server().SendToAll(MsgDefine::DeleteRole, del);
    GameServer::Instance()->OnSelectRole(msg.guidRole, msg.roleType);
}

void SendMapExtraInfo(const MapData& map) {
    MsgMapExtraInfo extra;
    extra.mapTime = static_cast<float>(map.playTime);
    Server().SendToAll(MsgDefine::MapExtraInfo, extra);
}

// Sends the map by its contents, since it has no stage number by which a client could load it. The
// size and ground go out before the cells.
void SendCustomMap(const MapData& map) {
    MsgCustomMapSize size;
    size.size = map.mapSize;
    size.groundType = map.groundType;
    Server().SendToAll(MsgDefine::CustomMapSize, size);
    // Hidden items go before blocks, so a cell found in both gets two messages, the hidden item's
    // first.
    for (const auto* dict : {&map.dictHideItem, &map.dictBlock}) {
        for (const auto& [cell, item] : *dict) {
            MsgCustomMapItem msg;
            msg.posGrid = cell;
            msg.itemType = item;
            Server().SendToAll(MsgDefine::CustomMapItem, msg);
        }
    }
}

Vector2 StartCell(const MapData& map, size_t index) {
    // Must be tested before the line below, where taking 1 from a size of 0 would wrap round to a
    // huge index.
    if (map.listPosPlayer.empty()) return {0, 0};
    // Players beyond the last start cell share it: with four cells, index 5 becomes 3.
    return map.listPosPlayer[std::min(index, map.listPosPlayer.size() - 1)];
}

// Watchers get no bomber and take no start cell.
void SendPlayers(const MapData& map) {
    size_t index = 0;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo()) {
        STeamInfo team;
        const bool hasTeam = SPlayerInfoMgr::Instance().GetTeamInfo(player.guidPlayer, team);
        // Skipping comes before the index moves on, so watchers leave no gap: with a player, a
        // watcher and a player, the two who play get cells 0 and 1.
        if (hasTeam && team.team == TEAM::NONE) continue;
        MsgCreatePlayer msg;
        msg.guid = player.guidPlayer;
        msg.posGrid = StartCell(map, index++);
        // Having no team record is not the same as watching: such a player still gets a role, of
        // the Balloon kind.
        msg.roleType = hasTeam ? team.roleType : ROLE_TYPE::Balloon;
        // A null result means nothing was kept from the last game, and the item list stays empty.
        if (const auto* items = GameServer::Instance()->GetRoleItemLastGame(player.guidPlayer))
            msg.items = *items;
        Server().SendToAll(MsgDefine::CreatePlayer, msg);
    }
}

// False, with the requester told, when the map cannot be read: no match may start without one.
bool LoadGame(const MsgStartGame& msg, int32_t requester) {
    std::shared_ptr<MapData> map = msg.bStageMap
                                       ? MapDataMgr::Instance().GetStageMapData(msg.nStage)
                                       : MapDataMgr::Instance().LoadPlayableCustomMap(msg.customMap);
    if (!map) {
        Log::Error("ServerMessage.LoadGame error: map {0} did not load; no match starts on it.",
                   msg.bStageMap ? "MapData_" + std::to_string(msg.nStage) : msg.customMap);
        // Drops the map of an earlier load too, so that a later start finds none instead of
        // playing on the old one.
        GameServer::curtMapData = nullptr;
        Server().SendToClient(requester, MsgDefine::LoadMapFailed, msg);
        return false;
    }
    GameServer::curtMapData = map;
    // Placed before the players are announced, so that seats given up here get neither a role nor
    // a start cell.
    ComputerBomberMgr::Instance().GiveUpSurplusSeats();
    SendMapExtraInfo(*map);
    // A stage map is named to the clients by passing on the request; a custom map has to be sent
    // piece by piece.
    if (msg.bStageMap)
        Server().SendToAll(MsgDefine::LoadStageMap, msg);
    else
        SendCustomMap(*map);
    SendPlayers(*map);
    for (const auto& [guid, roleData] : map->dictRole)
        ServerMessage::CreateEnemy(roleData);
    return true;
}

void StartGame(int32_t hostConnection) {
    // Loading and starting are separate requests, so a start can arrive with no load before it or
    // after one that failed.
    if (!GameServer::curtMapData) {
        Log::Error("ServerMessage.StartGame error: no map is loaded; the match does not start.");
        return;
    }
    Server().SendToAll(MsgDefine::StartGame, MsgNone{});
    // Goes to the host's connection alone, because the roles that are no player's are steered from
    // that device.
    Server().SendToClient(hostConnection, MsgDefine::StartRoleBehaviour, MsgNone{});
    // By the next frame the host's own client has made the roles announced while loading.
    DelayInvoke::Instance()->InvokeNextFrame([] {
        if (GameServer::HasInstance()) GameServer::Instance()->GenerateServerRole();
    });
    // This and the two calls after it run in the current frame, so the match is already started
    // when the callback above makes the host's role records.
    GameServer::Instance()->StartGame();
    ComputerBomberMgr::Instance().StartSteering();
    ReconnectMgr::Instance().IssueSecrets();
}

void OnAddComputerBomber(const MsgAddComputerBomber& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "AddComputerBomber")) return;
    // The level arrives as a plain number, and the cast accepts values the enumeration does not
    // define; the test below sorts those out before Add sees them.
    const auto level = static_cast<BOT_LEVEL>(msg.level);
    if (!EnumIsDefined(level)) {
        Log::Info("ServerMessage: AddComputerBomber dropped: no level {0}.", msg.level);
        return;
    }
    ComputerBomberMgr::Instance().Add(msg.team, level);
}

void OnRemoveComputerBomber(const MsgRoleGuid& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "RemoveComputerBomber")) return;
    if (!ComputerBomberMgr::Instance().Remove(msg.guid))
        Log::Info("ServerMessage: RemoveComputerBomber for {0} dropped: no computer bomber to unseat.",
                  msg.guid);
}

void OnLoadGame(const MsgStartGame& msg, NetMessage& netMsg) {
    if (ServerGameMessage::IsFromHostPlayer(netMsg, "LoadGame")) LoadGame(msg, netMsg.connectionId);
}
void OnStartGame(NetMessage& netMsg) {
    if (ServerGameMessage::IsFromHostPlayer(netMsg, "StartGame")) StartGame(netMsg.connectionId);
}
void OnStartGameAtOnce(const MsgStartGame& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "StartGameAtOnce")) return;
    // The start depends on the load's result, so a map that cannot be read leaves the requester
    // with the failure message and no match.
    if (LoadGame(msg, netMsg.connectionId)) StartGame(netMsg.connectionId);
}

}  // namespace

ServerMessage& ServerMessage::Instance() {
    return DeviceScope::Instance<ServerMessage>([] { return new ServerMessage(); });
}

void ServerMessage::RegisterHandlers() {
    NetServer& server = Server();
    // Connecting alone gives no seat; a player exists only once its PlayerInfo message has been
    // accepted.
    server.RegisterHandler(TransportMsg::Connect, [](NetMessage&) {});
    server.RegisterHandler(TransportMsg::Disconnect, OnDisconnected);
    server.RegisterHandler(TransportMsg::Error, [](NetMessage&) { Log::Info("ServerMessage.OnError"); });
    server.RegisterHandler(TransportMsg::AddPlayer,
                           [](NetMessage&) { Log::Info("ServerMessage.OnAddPlayer"); });
    server.RegisterHandler(MsgDefine::PlayerInfo, OnPlayerInfo);
    server.RegisterHandler(MsgDefine::StartGameAtOnce, OnStartGameAtOnce);
    server.RegisterHandler(MsgDefine::UpdateTeamInfo, OnUpdateTeamInfo);
    server.RegisterHandler(MsgDefine::GameInfo, OnGameInfo);
    server.RegisterHandler(MsgDefine::LoadGame, OnLoadGame);
    server.RegisterHandler(MsgDefine::StartGame, OnStartGame);
    server.RegisterHandler(MsgDefine::SelectRole, OnSelectRole);
    // The usual test of the sender is not made here: a returning connection has no player of its
    // own yet, so the decision is left to ReconnectMgr.
    server.RegisterHandler(MsgDefine::Reconnect, [](const MsgMatchSecret& msg, NetMessage& netMsg) {
        ReconnectMgr::Instance().OnReconnect(msg, netMsg);
    });
    server.RegisterHandler(MsgDefine::AddComputerBomber, OnAddComputerBomber);
    server.RegisterHandler(MsgDefine::RemoveComputerBomber, OnRemoveComputerBomber);
    // Dialogs are opened and closed for everybody by the host player alone.
    server.RegisterHandler(MsgDefine::CtrlDialog, [](const MsgCtrlDialog& msg, NetMessage& netMsg) {
        if (ServerGameMessage::IsFromHostPlayer(netMsg, "CtrlDialog"))
            Server().SendToAll(MsgDefine::CtrlDialog, msg);
    });
    ServerGameMessage::Instance().RegisterHandlers();
}

// The enemy is announced first and its data second, because the data refers to the role by
// identifier and carries no kind or cell of its own.
void ServerMessage::CreateEnemy(const RoleData& roleData) {
    NetServer& server = Server();
    MsgCreateEnemy create;
    create.guid = roleData.guidRole;
    create.roleType = roleData.roleType;
    create.posGrid = roleData.posGrid;
    server.SendToAll(MsgDefine::CreateEnemy, create);
    MsgRoleData data;
    data.guidRole = roleData.guidRole;
    data.nData1 = roleData.data1;
    data.nData2 = roleData.data2;
    data.nData3 = roleData.data3;
    server.SendToAll(MsgDefine::RoleData, data);
}

}  // namespace bg
