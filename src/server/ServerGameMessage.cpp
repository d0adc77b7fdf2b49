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

template <typename T>
void Relay(int16_t msgType, const T& msg) {
    Server().SendToAll(msgType, msg);
}

void GenerateNextFrame(std::string guid) {
    DelayInvoke::Instance()->InvokeNextFrame([guid = std::move(guid)] {
        if (GameServer::HasInstance()) GameServer::Instance()->GenerateServerRole(guid, nullptr);
    });
}

void OnRoleMove(NetMessage& netMsg) {
    auto msg = netMsg.ReadMessage<MsgRoleMove>();
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "RoleMove")) return;
    if (msg.dierction == DIR::NONE) {
        // A stop lands where the host's copy stands.
        Role* role = RoleMgr::Instance().GetRole(msg.guid);
        if (!role) return;
        msg.posWorld = role->transform().position();
    }
    Relay(MsgDefine::RoleMove, msg);
}

void OnPlayerMove(NetMessage& netMsg) {
    auto msg = netMsg.ReadMessage<MsgPlayerMove>();
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "PlayerMove")) return;
    if (msg.dierction == Vector2(0, 0)) {
        Role* role = RoleMgr::Instance().GetRole(msg.guid);
        if (!role) return;
        msg.posWorld = role->transform().position();
    }
    Relay(MsgDefine::PlayerMove, msg);
}

void OnLayBomb(NetMessage& netMsg, int16_t msgType, std::string_view what) {
    auto msg = netMsg.ReadMessage<MsgSetBomb>();
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidOwner, what)) return;
    Relay(msgType, msg);
    GenerateNextFrame(msg.guidBomb);
}

void OnThrow3Bomb(NetMessage& netMsg) {
    auto msg = netMsg.ReadMessage<MsgThrow3Bomb>();
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "Throw3Bomb")) return;
    Relay(MsgDefine::Throw3Bomb, msg);
    for (const std::string& guid : msg.guidBombs)
        GenerateNextFrame(guid);
}

void OnDestroyMapItem(NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "DestroyMapItem")) return;
    auto msg = netMsg.ReadMessage<MsgMapItemInfo>();
    if (IsWallKind(msg.itemType)) Relay(MsgDefine::DestroyMapItem, msg);
}

template <typename T>
void RelayIntent(NetMessage& netMsg, int16_t msgType, std::string_view what) {
    auto msg = netMsg.ReadMessage<T>();
    if (ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, what)) Relay(msgType, msg);
}

void OnPlayDeadAnimFinish(NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "PlayDeadAnimFinish")) return;
    auto msg = netMsg.ReadMessage<MsgRoleGuid>();
    Relay(MsgDefine::DeleteRole, msg);
    GameServer::Instance()->OnRebornRole(msg.guid, ROLE_TYPE::NONE, true);
}

void OnPauseOrPlay(NetMessage& netMsg) {
    auto msg = netMsg.ReadMessage<MsgPause>();
    if (msg.pauseType == PAUSE_TYPE::WAIT_PLAYER) return;
    Server().SendToClient(netMsg.connectionId, MsgDefine::Pause, msg);
    MsgPause others;
    others.pauseType = msg.pauseType == PAUSE_TYPE::PLAY ? PAUSE_TYPE::PLAY : PAUSE_TYPE::WAIT_PLAYER;
    others.bShowInterstitial = msg.pauseType == PAUSE_TYPE::PLAY ? false : msg.bShowInterstitial;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        if (player.connectionId != netMsg.connectionId)
            Server().SendToClient(player.connectionId, MsgDefine::Pause, others);
}

void OnChangeRole(NetMessage& netMsg) {
    auto msg = netMsg.ReadMessage<MsgChangeRole>();
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "ChangeRole")) return;
    MsgRoleGuid del;
    del.guid = msg.guidRole;
    Relay(MsgDefine::DeleteRole, del);
    GameServer::Instance()->ChangeRole(msg.guidRole, msg.roleType);
}

void OnGainRewardItem(NetMessage& netMsg) {
    auto msg = netMsg.ReadMessage<MsgGainRewardItem>();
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
    server.RegisterHandler(MsgDefine::SetBomb,
                           [](NetMessage& netMsg) { OnLayBomb(netMsg, MsgDefine::SetBomb, "SetBomb"); });
    server.RegisterHandler(MsgDefine::ThrowBomb,
                           [](NetMessage& netMsg) { OnLayBomb(netMsg, MsgDefine::ThrowBomb, "ThrowBomb"); });
    server.RegisterHandler(MsgDefine::Throw3Bomb, OnThrow3Bomb);
    server.RegisterHandler(MsgDefine::DestroyMapItem, OnDestroyMapItem);
    server.RegisterHandler(MsgDefine::SpeedChange, [](NetMessage& netMsg) {
        RelayIntent<MsgSpeedChange>(netMsg, MsgDefine::SpeedChange, "SpeedChange");
    });
    server.RegisterHandler(MsgDefine::FaceToPos, [](NetMessage& netMsg) {
        RelayIntent<MsgFaceToPos>(netMsg, MsgDefine::FaceToPos, "FaceToPos");
    });
    server.RegisterHandler(MsgDefine::FindPath, [](NetMessage& netMsg) {
        RelayIntent<MsgFindPath>(netMsg, MsgDefine::FindPath, "FindPath");
    });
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
