/*
 * Decides what clients may do to a running match. Handlers check who is speaking and then, where
 * the content matters, whether it fits the host's own copy of the world, before they relay the
 * message to the clients or hand it to GameServer. A message that fails a check changes nothing on
 * the host. Bombs take a further step, because their host-side record is made one frame after the
 * relay. Moves and bombs are judged by RoleMgr and MapLayer, the speaker by SPlayerInfoMgr, so
 * players have to be registered there before anything they send is accepted.
 */
#include "server/ServerGameMessage.h"

#include <cmath>

#include "core/DelayInvoke.h"
#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "map/GameMode.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

NetServer& Server() {
    return NetworkMgr::Instance().server();
}

// Handlers may correct a message before passing it here, so what goes out is the host's version
// and not necessarily what the sender wrote.
template <typename Id, typename T>
void Relay(Id id, const T& msg) {
    Server().SendToAll(id, msg);
}

// The identifier is held by value in the closure, since the message it came from is gone by the
// next frame. GameServer is looked up again at that moment because the match may have ended in
// between.
void GenerateNextFrame(std::string guid) {
    DelayInvoke::Instance()->InvokeNextFrame([guid = std::move(guid)] {
        if (GameServer::HasInstance()) GameServer::Instance()->GenerateServerRole(guid, nullptr);
    });
}

void Drop(std::string_view what, const std::string& guidRole, const NetMessage& netMsg,
          std::string_view why) {
    Log::Info("ServerGameMessage: {0} for role {1} from connection {2} dropped: {3}.", what, guidRole,
              netMsg.connectionId, why);
}

bool IsFinite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Without a map layer the size is 0 by 0: no cell is then on the map, and of all positions only x
// 0, z 0 is.
Vector2 MapSize() {
    const MapLayer* map = MapLayer::Instance();
    return map ? map->GetMapSize() : Vector2(0, 0);
}

// A position every device can place a role at: finite and on the map (edges included).
bool IsOnMap(const Vector3& posWorld) {
    // The height has no bound below, so this test alone keeps an infinite or NaN y from reaching
    // the clients.
    if (!std::isfinite(posWorld.x) || !std::isfinite(posWorld.y) || !std::isfinite(posWorld.z)) return false;
    const Vector2 size = MapSize();
    return posWorld.x >= 0 && posWorld.z >= 0 && posWorld.x <= size.x && posWorld.z <= size.y;
}

// Unlike a position, a cell must lie below the far edge: on a map 10 wide, x 10 passes IsOnMap but
// is refused here, and 9 is the last whole cell.
bool IsCellOnMap(const Vector2& cell) {
    const Vector2 size = MapSize();
    return IsFinite(cell) && cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y;
}

// The host's copy of a bomber that may lay a bomb now; none (logged) otherwise.
BomberMan* BomberWithBombLeft(const std::string& guidOwner, const NetMessage& netMsg, std::string_view what) {
    // The cast gives null both for an unknown identifier and for a role that is no bomber, so one
    // test covers the two.
    auto* bomber = dynamic_cast<BomberMan*>(RoleMgr::Instance().GetRole(guidOwner));
    if (!bomber || !bomber->isAlive()) {
        Drop(what, guidOwner, netMsg, "the host has no living bomber of that name");
        return nullptr;
    }
    if (bomber->GetLeftBombNum() <= 0) {
        Drop(what, guidOwner, netMsg, "it has no bomb left");
        return nullptr;
    }
    return bomber;
}

// A bomb is laid on a cell the bomber's body covers: the one it stands on or the one it is entering.
bool IsUnderBomber(const BomberMan& bomber, const Vector2& cell) {
    // Taking off half a cell turns a world position into cell terms: a bomber at x 3.5 is exactly
    // on cell 3. At x 3.7 it becomes 3.2, so cells 3 (0.2 away) and 4 (0.8 away) pass while 2 and
    // 5 are refused. The strict comparison leaves a bomber standing exactly on a cell just that
    // cell.
    const Vector3 centre = bomber.transform().position() - Vector3(0.5f, 0, 0.5f);
    return IsFinite(cell) && std::fabs(cell.x - centre.x) < 1 && std::fabs(cell.y - centre.z) < 1;
}

void OnRoleMove(MsgRoleMove& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "RoleMove")) return;
    // The position sent has to be on the map even for a stop, although a stop then replaces it.
    if (!IsOnMap(msg.posWorld)) return Drop("RoleMove", msg.guid, netMsg, "the position is off the map");
    if (msg.dierction == DIR::NONE) {
        // A stop lands where the host's copy stands.
        Role* role = RoleMgr::Instance().GetRole(msg.guid);
        // With no copy on the host there is no place to stop at, so the message ends here without
        // a log line.
        if (!role) return;
        msg.posWorld = role->transform().position();
    }
    Relay(MsgDefine::RoleMove, msg);
}

// Works as OnRoleMove does, but the direction is a free vector: the zero vector means stop, and
// its parts need their own test for being finite.
void OnPlayerMove(MsgPlayerMove& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guid, "PlayerMove")) return;
    if (!IsOnMap(msg.posWorld) || !IsFinite(msg.dierction))
        return Drop("PlayerMove", msg.guid, netMsg, "the position is off the map");
    if (msg.dierction == Vector2(0, 0)) {
        Role* role = RoleMgr::Instance().GetRole(msg.guid);
        if (!role) return;
        msg.posWorld = role->transform().position();
    }
    Relay(MsgDefine::PlayerMove, msg);
}

// SetBomb and ThrowBomb: relayed, and the bomb's host-side role made on the next frame. A bomb is
// laid under its bomber; a thrown one flies from there to a cell of the map.
template <typename Id>
void RegisterLayBomb(NetServer& server, Id id, std::string_view what, bool thrown) {
    // The handler outlives this call, so it captures by value. The name is only a view, which is
    // why callers have to pass text that lives as long as the handler, such as a literal.
    server.RegisterHandler(id, [id, what, thrown](MsgSetBomb& msg, NetMessage& netMsg) {
        if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidOwner, what)) return;
        const BomberMan* bomber = BomberWithBombLeft(msg.guidOwner, netMsg, what);
        if (!bomber) return;
        // The two kinds are judged differently: a throw may land away from the bomber and is
        // tested against the map alone, while a laid bomb is tested against the bomber's position.
        if (thrown ? !IsCellOnMap(msg.posGrid) : !IsUnderBomber(*bomber, msg.posGrid))
            return Drop(what, msg.guidOwner, netMsg,
                        thrown ? "the target is off the map" : "it is not there");
        // The relay goes first because the host-side record works from the host's client copy of
        // the bomb, which this message announces.
        Relay(id, msg);
        GenerateNextFrame(msg.guidBomb);
    });
}

void OnThrow3Bomb(MsgThrow3Bomb& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "Throw3Bomb")) return;
    if (!BomberWithBombLeft(msg.guidRole, netMsg, "Throw3Bomb")) return;
    // All targets are tested before anything is sent, so one bad cell refuses the whole throw and
    // no client sees part of it.
    for (const Vector2& cell : msg.posGrids)
        if (!IsCellOnMap(cell)) return Drop("Throw3Bomb", msg.guidRole, netMsg, "a target is off the map");
    Relay(MsgDefine::Throw3Bomb, msg);
    for (const std::string& guid : msg.guidBombs)
        GenerateNextFrame(guid);
}

void OnDestroyMapItem(MsgMapItemInfo& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "DestroyMapItem")) return;
    // Only walls are relayed; a report about another kind of item is ignored without a log line.
    if (IsWallKind(msg.itemType)) Relay(MsgDefine::DestroyMapItem, msg);
}

// An intent of a role, relayed as it came when the sender steers that role.
template <typename Id>
void RegisterIntentRelay(NetServer& server, Id id, std::string_view what) {
    // The generic parameter fits any message with a guidRole field; a message that names its role
    // differently needs a handler of its own.
    server.RegisterHandler(id, [id, what](auto& msg, NetMessage& netMsg) {
        if (ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, what)) Relay(id, msg);
    });
}

void OnPlayDeadAnimFinish(MsgRoleGuid& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsFromHostPlayer(netMsg, "PlayDeadAnimFinish")) return;
    // The removal is sent before GameServer hears of the death, so whatever it announces for the
    // same identifier follows the removal.
    Relay(MsgDefine::DeleteRole, msg);
    GameServer::Instance()->OnRebornRole(msg.guid, ROLE_TYPE::NONE, true);
}

void OnPauseOrPlay(MsgPause& msg, NetMessage& netMsg) {
    // Only the host tells of another player's pause; a connection that is no player pauses nobody.
    if (msg.pauseType == PAUSE_TYPE::WAIT_PLAYER) return;
    SPlayerInfo sender;
    if (!SPlayerInfoMgr::Instance().GetPlayerInfo(netMsg.connectionId, sender)) {
        Log::Info("ServerGameMessage: Pause from connection {0} dropped: it has no player.",
                  netMsg.connectionId);
        return;
    }
    // The sender gets its own pause type back, whereas the others learn only that they wait for a
    // player or that play goes on.
    Server().SendToClient(netMsg.connectionId, MsgDefine::Pause, msg);
    MsgPause others;
    // A resume stays PLAY for everybody, and every other type turns into WAIT_PLAYER. The
    // interstitial flag is passed on with a pause but forced off with a resume.
    others.pauseType = msg.pauseType == PAUSE_TYPE::PLAY ? PAUSE_TYPE::PLAY : PAUSE_TYPE::WAIT_PLAYER;
    others.bShowInterstitial = msg.pauseType == PAUSE_TYPE::PLAY ? false : msg.bShowInterstitial;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        if (player.connectionId != netMsg.connectionId)
            Server().SendToClient(player.connectionId, MsgDefine::Pause, others);
}

// Both checks come before the removal is sent, so a refused change leaves the current role
// standing on every client.
void OnChangeRole(MsgChangeRole& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "ChangeRole") ||
        !ServerGameMessage::IsPlayerKind(msg.roleType, msg.guidRole, "ChangeRole"))
        return;
    MsgRoleGuid del;
    del.guid = msg.guidRole;
    Relay(MsgDefine::DeleteRole, del);
    GameServer::Instance()->ChangeRole(msg.guidRole, msg.roleType);
}

// A purchase or a video reward is one item. The host's own device answers for its player; another
// device's player gets at most one per reward interval of real time (the game clock stands still
// while the store that sells them is open), so that no flood of items or added time can come in.
void OnGainRewardItem(MsgGainRewardItem& msg, NetMessage& netMsg) {
    if (!ServerGameMessage::IsSenderOf(netMsg, msg.guidRole, "GainRewardItem")) return;
    // The emptiness test has to come first, as front() on an empty list is undefined.
    if (msg.items.empty() || !IsItemKind(msg.items.front()))
        return Drop("GainRewardItem", msg.guidRole, netMsg, "it holds no item");
    // Only the first item was checked, so the rest are cut: a list of five leaves just its first.
    msg.items.resize(1);
    if (!SPlayerInfoMgr::Instance().IsHostConnection(netMsg.connectionId)) {
        // Indexing adds a fresh timer for a player who has none yet.
        TimeOutR& last = ServerGameMessage::Instance().rewardTimeOut[msg.guidRole];
        if (!last.IsTimeOut(Game::REWARD_INTERVAL))
            return Drop("GainRewardItem", msg.guidRole, netMsg, "the last reward was too recent");
        // The timer restarts only when a reward is granted, so refused requests do not push the
        // next one further away.
        last.Start();
    }
    GameServer::Instance()->GainRewardItem(&msg);
}

}  // namespace

ServerGameMessage& ServerGameMessage::Instance() {
    return DeviceScope::Instance<ServerGameMessage>([] { return new ServerGameMessage(); });
}

// A connection without a registered player speaks for nobody. For the host player, an identifier
// with no player record is accepted, which is how enemies pass; one with a record passes only if
// it is a computer bomber, so another human's role is refused even to the host.
bool ServerGameMessage::IsSenderOf(const NetMessage& netMsg, const std::string& guidRole,
                                   std::string_view what) {
    const SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    SPlayerInfo sender;
    SPlayerInfo owner;
    const bool known = players.GetPlayerInfo(netMsg.connectionId, sender);
    if (known && sender.guidPlayer == guidRole) return true;
    // Another player's role is never the sender's to steer, but for the host's computer bombers.
    if (known && sender.guidPlayer == players.hostPlayerId &&
        (!players.GetPlayerInfo(guidRole, owner) || ComputerBomberMgr::Instance().IsComputer(guidRole)))
        return true;
    Log::Info("ServerGameMessage: {0} for role {1} from connection {2} dropped: not the sender's role.", what,
              guidRole, netMsg.connectionId);
    return false;
}

bool ServerGameMessage::IsPlayerKind(ROLE_TYPE kind, const std::string& guidRole, std::string_view what) {
    if (IsPlayerRoleKind(kind)) return true;
    Log::Info("ServerGameMessage: {0} for role {1} dropped: {2} is no kind a player plays.", what, guidRole,
              EnumName(kind));
    return false;
}

bool ServerGameMessage::IsFromHostPlayer(const NetMessage& netMsg, std::string_view what) {
    if (SPlayerInfoMgr::Instance().IsHostConnection(netMsg.connectionId)) return true;
    Log::Info("ServerGameMessage: {0} from connection {1} dropped: not the host player's connection.", what,
              netMsg.connectionId);
    return false;
}

void ServerGameMessage::RegisterHandlers() {
    rewardTimeOut.clear();  // a new host's players have had no reward yet
    NetServer& server = Server();
    server.RegisterHandler(MsgDefine::RoleMove, OnRoleMove);
    server.RegisterHandler(MsgDefine::PlayerMove, OnPlayerMove);
    // Both kinds of bomb share one message type and one handler; the flag picks the test for the
    // target cell.
    RegisterLayBomb(server, MsgDefine::SetBomb, "SetBomb", false);
    RegisterLayBomb(server, MsgDefine::ThrowBomb, "ThrowBomb", true);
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
