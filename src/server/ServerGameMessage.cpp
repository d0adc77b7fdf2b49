#include "server/ServerGameMessage.h"

#include "core/DelayInvoke.h"
#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "map/GameMode.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

NetServer& Server() {
    return NetworkMgr::Instance().server();
}

template <typename Id, typename T>
void Relay(Id id, const T& msg) {
    Server().SendToAll(id, msg);
}

void GenerateNextFrame(std::string guid) {
    DelayInvoke::Instance()->InvokeNextFrame([guid = std::move(guid)] {
        if (GameServer::HasInstance()) GameServer::Instance()->GenerateServerRole(guid, nullptr);
    });
}

void OnRoleMove(MsgRoleMove& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "RoleMove")) return;
    if (msg.dierction == DIR::NONE) {
        // A stop lands where the host's copy stands.
        Role* role = RoleMgr::Instance().GetRole(msg.guid);
        if (!role) return;
        msg.posWorld = role->transform().position();
    }
    Relay(MsgDefine::RoleMove, msg);
}

void OnPlayerMove(MsgPlayerMove& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "PlayerMove")) return;
    if (msg.dierction == Vector2(0, 0)) {
        Role* role = RoleMgr::Instance().GetRole(msg.guid);
        if (!role) return;
        msg.posWorld = role->transform().position();
    }
    Relay(MsgDefine::PlayerMove, msg);
}

// SetBomb and ThrowBomb: relayed, and the bomb's host-side role made on the next frame.
template <typename Id>
void RegisterLayBomb(NetServer& server, Id id, std::string_view what) {
    server.RegisterHandler(id, [id, what](MsgSetBomb& msg, NetMessage& netMsg) {
        if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidOwner, what)) return;
        Relay(id, msg);
        GenerateNextFrame(msg.guidBomb);
    });
}

void OnThrow3Bomb(MsgThrow3Bomb& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "Throw3Bomb")) return;
    Relay(MsgDefine::Throw3Bomb, msg);
    for (const std::string& guid : msg.guidBombs)
        GenerateNextFrame(guid);
}

void OnDestroyMapItem(MsgMapItemInfo& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "DestroyMapItem")) return;
    if (IsWallKind(msg.itemType)) Relay(MsgDefine::DestroyMapItem, msg);
}

// An intent of a role, relayed as it came when the sender steers that role.
template <typename Id>
void RegisterIntentRelay(NetServer& server, Id id, std::string_view what) {
    server.RegisterHandler(id, [id, what](auto& msg, NetMessage& netMsg) {
        if (ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, what)) Relay(id, msg);
    });
}

void OnPlayDeadAnimFinish(MsgRoleGuid& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "PlayDeadAnimFinish")) return;
    Relay(MsgDefine::DeleteRole, msg);
    GameServer::Instance()->OnRebornRole(msg.guid, ROLE_TYPE::NONE, true);
}

void OnPauseOrPlay(MsgPause& msg, NetMessage& netMsg) {
    if (msg.pauseType == PAUSE_TYPE::WAIT_PLAYER) return;
    Server().SendToClient(netMsg.connectionId, MsgDefine::Pause, msg);
    MsgPause others;
    others.pauseType = msg.pauseType == PAUSE_TYPE::PLAY ? PAUSE_TYPE::PLAY : PAUSE_TYPE::WAIT_PLAYER;
    others.bShowInterstitial = msg.pauseType == PAUSE_TYPE::PLAY ? false : msg.bShowInterstitial;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        if (player.connectionId != netMsg.connectionId)
            Server().SendToClient(player.connectionId, MsgDefine::Pause, others);
}

void OnChangeRole(MsgChangeRole& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "ChangeRole")) return;
    MsgRoleGuid del;
    del.guid = msg.guidRole;
    Relay(MsgDefine::DeleteRole, del);
    GameServer::Instance()->ChangeRole(msg.guidRole, msg.roleType);
}

void OnGainRewardItem(MsgGainRewardItem& msg, NetMessage& netMsg) {
    if (ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "GainRewardItem"))
        GameServer::Instance()->GainRewardItem(&msg);
}

}  // namespace

ServerGameMessage& ServerGameMessage::Instance() {
    return DeviceScope::Instance<ServerGameMessage>([] { return new ServerGameMessage(); });
}

bool ServerGameMessage::IsSenderOf(const NetMessage& netMsg, const std::string& guidRole,
                                   std::string_view what) {
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    SPlayerInfo sender;
    SPlayerInfo owner;
    const bool known = players.GetPlayerInfo(netMsg.connectionId, sender);
    if (known && sender.guidPlayer == guidRole) return true;
    // Another player's role is never the sender's to steer.
    if (known && !players.GetPlayerInfo(guidRole, owner) && sender.guidPlayer == players.hostPlayerId)
        return true;
    Log::Info("ServerGameMessage: {0} for role {1} from connection {2} dropped: not the sender's role.", what,
              guidRole, netMsg.connectionId);
    return false;
}

bool ServerGameMessage::IsFromHostPlayer(const NetMessage& netMsg, std::string_view what) {
    if (SPlayerInfoMgr::Instance().IsHostConnection(netMsg.connectionId)) return true;
    Log::Info("ServerGameMessage: {0} from connection {1} dropped: not the host player's connection.", what,
              netMsg.connectionId);
    return false;
}

void ServerGameMessage::RegisterHandlers() {
    NetServer& server = Server();
    server.RegisterHandler(MsgDefine::RoleMove, OnRoleMove);
    server.RegisterHandler(MsgDefine::PlayerMove, OnPlayerMove);
    RegisterLayBomb(server, MsgDefine::SetBomb, "SetBomb");
    RegisterLayBomb(server, MsgDefine::ThrowBomb, "ThrowBomb");
    server.RegisterHandler(MsgDefine::Throw3Bomb, OnThrow3Bomb);
    server.RegisterHandler(MsgDefine::DestroyMapItem, OnDestroyMapItem);
    RegisterIntentRelay(server, MsgDefine::SpeedChange, "SpeedChange");
    RegisterIntentRelay(server, MsgDefine::FaceToPos, "FaceToPos");
    RegisterIntentRelay(server, MsgDefine::FindPath, "FindPath");
    server.RegisterHandler(MsgDefine::PlayDeadAnimFinish, OnPlayDeadAnimFinish);
    server.RegisterHandler(MsgDefine::Pause, OnPauseOrPlay);
    server.RegisterHandler(MsgDefine::ChangeRole, OnChangeRole);
    server.RegisterHandler(MsgDefine::ExitGame, [](NetMessage& netMsg) {
        if (IsFromHostPlayer(netMsg, "ExitGame")) GameServer::Instance()->ExitGame();
    });
    server.RegisterHandler(MsgDefine::ContinueGame, [](NetMessage& netMsg) {
        if (IsFromHostPlayer(netMsg, "ContinueGame")) GameServer::Instance()->ContinueGame();
    });
    server.RegisterHandler(MsgDefine::GainRewardItem, OnGainRewardItem);
    server.RegisterHandler(MsgDefine::ClearRoleItem, [](NetMessage& netMsg) {
        if (IsFromHostPlayer(netMsg, "ClearRoleItem")) GameServer::Instance()->OnClearRoleItem();
    });
}

}  // namespace bg
