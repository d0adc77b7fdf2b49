/*
 * Handles the connection itself and the set-up of a match on the client. On connect, OnConnected
 * asks for the game info and then introduces this device, either as a new player or as one
 * rejoining with a ticket. The messages that follow fill CPlayerInfoMgr, MapLayer, RoleMgr and
 * Game, and several are passed on through MessageHelper so that listeners can refresh.
 * GlobalData::HeroId ties the steps together: OnConnected sets it, and later handlers compare
 * against it to recognise this device's own player.
 */
#include "net/ClientMessage.h"

#include "core/AppConst.h"
#include "core/DialogHooks.h"
#include "core/MessageHelper.h"
#include "core/MessageName.h"
#include "engine/DeviceScope.h"
#include "engine/Guid.h"
#include "engine/Log.h"
#include "net/CPlayerInfoMgr.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "net/RejoinTicket.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleFactory.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

// A new device's client has no handlers registered yet.
const DeviceScope::OnReset kForgetClient([] { ClientMessage::myClient = nullptr; });

// Sends through myClient, because the notification itself carries nothing used here; without a
// registered client nothing is sent.
void OnConnected(NetMessage&) {
    Log::Info("ClientMessage.OnConnected");
    NetClient* client = ClientMessage::myClient;
    if (!client) return;
    client->Send(MsgDefine::GameInfo, MsgNone{});
    // Rejoining needs a Game that is in that state and also a held ticket; if either is lacking,
    // the connection goes on as a new player.
    if (Game::HasInstance() && Game::Instance()->isRejoining() && RejoinTicket::Held()) {
        // The old identifier is restored before the request goes out, so that OnReconnect and
        // OnCreatePlayer recognise their messages as meant for this hero.
        GlobalData::HeroId = RejoinTicket::Held()->guid;
        client->Send(MsgDefine::Reconnect, RejoinTicket::Held()->Proof());
        return;
    }
    // Every connection is a new player.
    GlobalData::HeroId = NewGuid();
    MsgPlayerInfo info;
    info.guid = GlobalData::HeroId;
    // The default name is used only when no userName function is installed; an installed one is
    // taken at its word, even if it returns an empty string.
    info.userName = ClientMessage::userName ? ClientMessage::userName() : ClientMessage::DEFAULT_USER_NAME;
    client->Send(MsgDefine::PlayerInfo, info);
}

void OnPlayerEnter(const MsgPlayerInfo& msg) {
    Log::Info("ClientMessage.OnPlayerInfo");
    // The registry is filled before the broadcast, so a PLAYER_ENTER listener can already look the
    // player up.
    CPlayerInfoMgr::Instance().AddPlayerInfo({msg.guid, msg.userName});
    MessageHelper::Broadcast(MessageName::PLAYER_ENTER, msg);
}

void OnPlayerLevae(const MsgRoleGuid& msg) {
    Log::Info("ClientMessage.OnPlayerLevae");
    // Both the player's records and the role are gone before PLAYER_LEAVE is broadcast, so
    // listeners have to work from the identifier in the message.
    CPlayerInfoMgr::Instance().DelPlayerInfo(msg.guid);
    RoleMgr::Instance().DelRole(msg.guid);
    MessageHelper::Broadcast(MessageName::PLAYER_LEAVE, msg);
}

void OnGameInfo(const MsgGameInfo& msg) {
    GlobalData::gameMode = msg.gameMode;
}

// The broadcast carries only the identifier, so the record must be stored first for listeners to
// fetch it with GetTeamInfo.
void OnUpdateTeamInfo(const MsgTeamInfo& msg) {
    CPlayerInfoMgr::Instance().UpdateTeamInfo({msg.guid, msg.team, msg.roleType, msg.color});
    MessageHelper::Broadcast(MessageName::UPDATE_TEAM_INFO, msg.guid);
}

void OnCustomMapSize(const MsgCustomMapSize& msg) {
    if (MapLayer* map = MapLayer::Instance()) map->OnInitCustomMap(msg.size, msg.groundType);
}

void OnCustomMapItem(const MsgCustomMapItem& msg) {
    if (MapLayer* map = MapLayer::Instance()) map->CreateMapItem(msg.posGrid, msg.itemType);
}

// The host's own map, as it is now; a record that does not add up is refused whole.
void OnMatchMap(const MsgMatchMap& msg) {
    MapLayer* map = MapLayer::Instance();
    if (!map) return;
    constexpr float kMaxSide = 256;
    // cells and items are parallel lists, so equal lengths are what allow one index to serve both.
    // The size must lie between 1 and kMaxSide on each axis.
    bool sound = msg.cells.size() == msg.items.size() && msg.size.x >= 1 && msg.size.y >= 1 &&
                 msg.size.x <= kMaxSide && msg.size.y <= kMaxSide && EnumIsDefined(msg.groundType);
    // Stops at the first bad entry, since sound is part of the loop condition. Cells count from
    // zero: on a 10 by 8 map (9, 7) passes, while (10, 0) and (0, 8) fail.
    for (size_t i = 0; sound && i < msg.cells.size(); ++i)
        sound = msg.cells[i].x >= 0 && msg.cells[i].y >= 0 && msg.cells[i].x < msg.size.x &&
                msg.cells[i].y < msg.size.y && EnumIsDefined(msg.items[i]);
    // Every check comes before the first call on the map, so a refused record leaves the current
    // map untouched.
    if (!sound) {
        Log::Error("ClientMessage.OnMatchMap error: the host's map state does not add up; it is not shown.");
        return;
    }
    // The size and ground are set up first because the items are then placed on that map.
    map->OnInitCustomMap(msg.size, msg.groundType);
    for (size_t i = 0; i < msg.cells.size(); ++i)
        map->CreateMapItem(msg.cells[i], msg.items[i]);
}

// A failed creation is only logged, so when OnMatchRoles calls this in a loop the remaining roles
// are still created.
void OnCreateEnmey(const MsgCreateEnemy& msg) {
    if (!RoleFactory::Instance().CreateRole(msg.roleType, msg.guid, msg.posGrid, TEAM::NEUTRAL, true))
        Log::Error("ClientMessage.OnCreateEnmey error: create enemy type {0} failed.",
                   EnumName(msg.roleType));
}

void OnRoleData(const MsgRoleData& msg) {
    if (Role* role = RoleMgr::Instance().GetRole(msg.guidRole))
        role->OnRoleData(msg.nData1, msg.nData2, msg.nData3);
}

// Roles are created before their data is applied, because OnRoleData drops data for an identifier
// that RoleMgr does not hold. The reverse order would lose the data of every newly created role.
void OnMatchRoles(const MsgMatchRoles& msg) {
    for (const MsgCreateEnemy& role : msg.roles)
        OnCreateEnmey(role);
    for (const MsgRoleData& data : msg.data)
        OnRoleData(data);
}

void OnMapExtraInfo(const MsgMapExtraInfo& msg) {
    Game::Instance()->OnMapExtraInfo(msg);
}

void OnCreatePlayer(const MsgCreatePlayer& msg) {
    Game* game = Game::Instance();
    game->CreatePlayer(msg.guid, msg.posGrid, msg.roleType, msg.items);
    // A reborn or newly chosen hero is a new role object: the camera and the pad follow it.
    if (msg.guid != GlobalData::HeroId) return;
    game->BindCameraToHero();
    game->UpdateGamePadKey(false);
}

// Only nStage is read from the record; OnLoadMapFailed receives the same type and passes it to
// Game whole.
void OnLoadStageMap(const MsgStartGame& msg) {
    Game::Instance()->LoadStageMap(msg.nStage);
}

void OnLoadMapFailed(const MsgStartGame& msg) {
    Game::Instance()->OnLoadMapFailed(msg);
}

// Only the start menu and the room are steered by the host (a dedicated host opens its room again
// after each match); other names are ignored.
void OnCtrlDialog(const MsgCtrlDialog& msg) {
    // StartMenu is the preset, so the second test only has to turn away other names: DlgHostRoom
    // switches to HostRoom, DlgStartMenu leaves the preset, and anything else returns.
    GameDialog dialog = GameDialog::StartMenu;
    if (msg.dialogName == AppConst::DlgHostRoom)
        dialog = GameDialog::HostRoom;
    else if (msg.dialogName != AppConst::DlgStartMenu)
        return;
    if (msg.isOpen)
        DialogHooks::Open(dialog);
    else
        DialogHooks::Close(dialog);
}

// Only this device's own player, on another device's host, can rejoin its match.
void OnMatchSecret(const MsgMatchSecret& msg) {
    NetworkMgr& network = NetworkMgr::Instance();
    // The ticket stores the address to return to, so without a host address there is nothing worth
    // keeping.
    if (NetworkFunc::IsHost() || msg.guid != GlobalData::HeroId || network.hostAddress().empty()) return;
    RejoinTicket::Keep({network.hostAddress(), network.hostPort(), msg.guid, msg.secret});
}

// HeroId was taken from the ticket in OnConnected, so an answer to this device's own request
// matches; answers for other players are ignored.
void OnReconnect(const MsgReconnectAnswer& msg) {
    if (msg.guid == GlobalData::HeroId && Game::HasInstance()) Game::Instance()->OnRejoinAnswer(msg);
}

void OnStartGame(NetMessage&) {
    DialogHooks::Close(GameDialog::HostRoom);
    Game::Instance()->OnStartGame();
}

}  // namespace

ClientMessage& ClientMessage::Instance() {
    return DeviceScope::Instance<ClientMessage>([] { return new ClientMessage(); });
}

bool ClientMessage::RegisterMessage(NetClient& client) {
    client.RegisterHandler(TransportMsg::Connect, OnConnected);
    // A connection can end when no Game exists, hence the HasInstance test. Listeners to
    // DISCONNECT run before Game reacts.
    client.RegisterHandler(TransportMsg::Disconnect, [](NetMessage&) {
        Log::Info("ClientMessage.OnDisconnected");
        MessageHelper::Broadcast(MessageName::DISCONNECT);
        if (Game::HasInstance()) Game::Instance()->OnDisconnect();
    });
    client.RegisterHandler(TransportMsg::Error, [](NetMessage&) { Log::Info("ClientMessage.OnError"); });
    client.RegisterHandler(TransportMsg::AddPlayer,
                           [](NetMessage&) { Log::Info("ClientMessage.OnAddPlayer"); });
    client.RegisterHandler(MsgDefine::PlayerEnter, OnPlayerEnter);
    client.RegisterHandler(MsgDefine::PlayerLeave, OnPlayerLevae);
    client.RegisterHandler(MsgDefine::GameInfo, OnGameInfo);
    client.RegisterHandler(MsgDefine::UpdateTeamInfo, OnUpdateTeamInfo);
    client.RegisterHandler(MsgDefine::CustomMapSize, OnCustomMapSize);
    client.RegisterHandler(MsgDefine::CustomMapItem, OnCustomMapItem);
    client.RegisterHandler(MsgDefine::MatchMap, OnMatchMap);
    client.RegisterHandler(MsgDefine::MatchRoles, OnMatchRoles);
    client.RegisterHandler(MsgDefine::CreateEnemy, OnCreateEnmey);
    client.RegisterHandler(MsgDefine::RoleData, OnRoleData);
    client.RegisterHandler(MsgDefine::MapExtraInfo, OnMapExtraInfo);
    client.RegisterHandler(MsgDefine::CreatePlayer, OnCreatePlayer);
    client.RegisterHandler(MsgDefine::LoadStageMap, OnLoadStageMap);
    client.RegisterHandler(MsgDefine::LoadMapFailed, OnLoadMapFailed);
    client.RegisterHandler(MsgDefine::StartGame, OnStartGame);
    client.RegisterHandler(MsgDefine::CtrlDialog, OnCtrlDialog);
    client.RegisterHandler(MsgDefine::MatchSecret, OnMatchSecret);
    client.RegisterHandler(MsgDefine::Reconnect, OnReconnect);
    // OnConnected sends its requests through this pointer, so it has to name the client that was
    // just given the handlers.
    myClient = &client;
    return true;
}

}  // namespace bg
