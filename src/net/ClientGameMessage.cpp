/*
 * Applies the host's messages during play to this device's copies of the roles, the map and the
 * match state. RegisterMessage binds a handler to each message identifier on a NetClient; when a
 * message arrives, its handler finds the target through RoleMgr, MapLayer or Game and hands the
 * record's fields on. The handlers hold no state of their own and share those singletons, the game
 * clock and GlobalData. Those that go through Game::Instance() count on a Game being present.
 */
#include "net/ClientGameMessage.h"

#include "ai/rolebehavior/BaseBehavior.h"
#include "core/DialogHooks.h"
#include "core/MessageHelper.h"
#include "core/MessageName.h"
#include "engine/DeviceScope.h"
#include "engine/Time.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "world/BomberMan.h"
#include "world/BomberThrow3.h"
#include "world/BomberThrowTarget.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MachineExplode.h"
#include "world/MachineRayExplode.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

// A new device's client has no handlers registered yet.
const DeviceScope::OnReset kForgetClient([] { ClientGameMessage::myClient = nullptr; });

// Looks a role up by identifier as type T, plain Role unless the caller names a subclass whose
// methods it needs. The callers below test the result for null before they use it.
template <typename T = Role>
T* FindRole(const std::string& guid) {
    return RoleMgr::Instance().GetRole<T>(guid);
}

void OnRoleMove(const MsgRoleMove& msg) {
    Role* role = FindRole(msg.guid);
    if (!role) return;
    // A stop lands on the host's position; a move starts from it.
    if (msg.dierction == DIR::NONE) {
        // Stop first, place second: the host's position is the last write, so nothing OnStopMove
        // does to the position can outlast it.
        role->OnStopMove();
        role->SetPosition(msg.posWorld);
        return;
    }
    // Placing the role before OnMove makes the new movement start from the host's position, not
    // from wherever this client's copy had got to.
    role->SetPosition(msg.posWorld);
    role->OnMove(msg.dierction);
}

void OnPlayerMove(const MsgPlayerMove& msg) {
    Role* role = FindRole(msg.guid);
    if (!role) return;
    // The direction is a vector here, so (0, 0) plays the part that DIR::NONE plays in OnRoleMove;
    // (1, 0) takes the move path below. The order of the calls matters in the same way.
    if (msg.dierction == Vector2(0, 0)) {
        role->OnStopMove();
        role->SetPosition(msg.posWorld);
        return;
    }
    role->SetPosition(msg.posWorld);
    role->OnMove(msg.dierction);
}

void OnFaceToPos(const MsgFaceToPos& msg) {
    if (Role* role = FindRole(msg.guidRole)) role->OnFaceToPos(msg.posGrid);
}

void OnSpeedChange(const MsgSpeedChange& msg) {
    if (Role* role = FindRole(msg.guidRole)) role->setMoveSpeed(msg.speed);
}

void OnRotate(const MsgRotate& msg) {
    if (Role* role = FindRole(msg.guidRole)) role->OnRotate(msg.direction);
}

// The bomb's identifier comes with the message and is not made here, so this client's bomb goes by
// the name the message gave it.
void OnSetBomb(const MsgSetBomb& msg) {
    if (auto* bomber = FindRole<BomberMan>(msg.guidOwner)) bomber->OnSetBomb(msg.guidBomb, msg.posGrid);
}

// Shares the MsgSetBomb record with OnSetBomb; the role type looked up and the method called are
// what tell a throw from a placement.
void OnThrowBomb(const MsgSetBomb& msg) {
    if (auto* thrower = FindRole<BomberThrowTarget>(msg.guidOwner))
        thrower->OnThrowBomb(msg.guidBomb, msg.posGrid);
}

void OnThrow3Bomb(const MsgThrow3Bomb& msg) {
    if (auto* thrower = FindRole<BomberThrow3>(msg.guidRole)) thrower->OnThrow3Bomb(msg);
}

void OnMachineExplode(const MsgRoleGuid& msg) {
    if (auto* machine = FindRole<MachineExplode>(msg.guid)) machine->OnExplode();
}

void OnMachineExtendExplode(const MsgMachineExtendExplode& msg) {
    if (auto* machine = FindRole<MachineRayExplode>(msg.guid))
        machine->OnExplode(msg.dir, msg.explodeLen, msg.team, msg.guidAttacker);
}

// Death and removal are separate messages: this handler only calls OnDead, while OnDeleteRole
// takes the role out of RoleMgr.
void OnRoleDie(const MsgRoleGuid& msg) {
    if (Role* role = FindRole(msg.guid)) role->OnDead();
}

void OnDeleteRole(const MsgRoleGuid& msg) {
    RoleMgr::Instance().DelRole(msg.guid);
}

void OnBornInvincible(const MsgRoleGuid& msg) {
    if (Role* role = FindRole(msg.guid)) role->StartInvincible(INVINCIBLE_TYPE::INVINCIBLE_BORN);
}

void OnCreateItem(const MsgMapItemInfo& msg) {
    if (MapLayer* map = MapLayer::Instance()) map->CreateMapItem(msg.posGrid, msg.itemType);
}

// Unlike creation, which goes straight to MapLayer, destroying or gaining an item is routed
// through Game.
void OnDestroyMapItem(const MsgMapItemInfo& msg) {
    Game::Instance()->OnDestroyMapItem(msg.posGrid, msg.itemType);
}

void OnGainMapItem(const MsgGainMapItem& msg) {
    Game::Instance()->OnRoleGainMapItem(msg.guidRole, msg.posGrid);
}

// Only this device's hero's numbers are shown here.
void OnUpdateScore(const MsgUpdateScore& msg) {
    // Returning here also skips the broadcast, so a score message about another role does not wake
    // the UPDATE_SCORE listeners.
    if (msg.guidRole != GlobalData::HeroId) return;
    Game::Instance()->UpdateScore(msg.nScore, msg.nKillAmount);
    // Game is updated first, so a listener that reads the score from it on this broadcast finds
    // the new numbers.
    MessageHelper::Broadcast(MessageName::UPDATE_SCORE);
}

void OnUpdateLife(const MsgUpdateLife& msg) {
    if (msg.guidRole != GlobalData::HeroId) return;
    Game::Instance()->UpdateLife(msg.nLife);
    // Sent after UpdateLife for the same reason as in OnUpdateScore.
    MessageHelper::Broadcast(MessageName::UPDATE_LIFE);
}

void OnUpdateLeftTime(const MsgUpdateLeftTime& msg) {
    Game::Instance()->SetLeftTime(msg.leftTime);
}

// Any pause stops this device's game clock until the host says play; a pause by another player
// shows that the match waits for them.
void OnPauseOrPlay(const MsgPause& msg) {
    if (msg.pauseType == PAUSE_TYPE::PLAY) {
        Time::setTimeScale(1);
        // The message does not say which pause is ending, so both dialogs are closed.
        DialogHooks::Close(GameDialog::Continue);
        DialogHooks::Close(GameDialog::Waiting);
        return;
    }
    Time::setTimeScale(0);
    // The clock has already stopped for every pause type; only WAIT_PLAYER goes on to the waiting
    // dialog, and bShowInterstitial counts only in that case.
    if (msg.pauseType != PAUSE_TYPE::WAIT_PLAYER) return;
    DialogHooks::Open(GameDialog::Waiting);
    if (msg.bShowInterstitial) Game::ShowInterstitialAD(0.5f);
}

void OnGameOver(const MsgGameOver& msg) {
    // Set before Game::OnGameOver so that code reached from there can already read the result.
    // Every over type other than WIN is stored as false.
    GlobalData::isWin = msg.overType == MsgGameOver::OVER_TYPE::WIN;
    Game::Instance()->OnGameOver(msg);
}

void OnContinueGame(const MsgContineGame& msg) {
    Game::Instance()->OnContinueGame(msg.playTime);
}

void OnGainRewardItem(const MsgGainRewardItem& msg) {
    Game::Instance()->OnGainRewardItem(msg.guidRole, msg.items);
}

void OnFindPath(const MsgFindPath& msg) {
    if (Role* role = FindRole(msg.guidRole)) role->OnMoveTo(msg.listNode);
}

// Enables the role's behaviour component; a role without one is left as it is.
void StartBehaviour(Role& role) {
    if (BaseBehavior* behaviour = role.GetComponent<BaseBehavior>()) behaviour->setEnabled(true);
}

// One enemy when it is named; every computer-steered role otherwise.
void OnStartRoleBehaviour(const MsgRoleGuid& msg) {
    // An identifier that finds no role, or finds a player, falls through to the loop, which starts
    // every role that is not a player.
    Role* named = FindRole(msg.guid);
    if (named && !named->isPlayer()) {
        StartBehaviour(*named);
        return;
    }
    for (Role* role : RoleMgr::Instance().AllRole())
        if (!role->isPlayer()) StartBehaviour(*role);
}

}  // namespace

// The lambda is written inside a member function because the constructor is private and
// DeviceScope could not call it directly.
ClientGameMessage& ClientGameMessage::Instance() {
    return DeviceScope::Instance<ClientGameMessage>([] { return new ClientGameMessage(); });
}

// Handlers are set on the client object passed in, so a new NetClient needs this call again. It
// reports true in every case.
bool ClientGameMessage::RegisterMessage(NetClient& client) {
    client.RegisterHandler(MsgDefine::RoleMove, OnRoleMove);
    client.RegisterHandler(MsgDefine::PlayerMove, OnPlayerMove);
    client.RegisterHandler(MsgDefine::FaceToPos, OnFaceToPos);
    client.RegisterHandler(MsgDefine::SpeedChange, OnSpeedChange);
    client.RegisterHandler(MsgDefine::Rotate, OnRotate);
    client.RegisterHandler(MsgDefine::SetBomb, OnSetBomb);
    client.RegisterHandler(MsgDefine::ThrowBomb, OnThrowBomb);
    client.RegisterHandler(MsgDefine::Throw3Bomb, OnThrow3Bomb);
    client.RegisterHandler(MsgDefine::MachineExplode, OnMachineExplode);
    client.RegisterHandler(MsgDefine::MachineExtendExplode, OnMachineExtendExplode);
    client.RegisterHandler(MsgDefine::RoleDie, OnRoleDie);
    client.RegisterHandler(MsgDefine::DeleteRole, OnDeleteRole);
    client.RegisterHandler(MsgDefine::BornInvincible, OnBornInvincible);
    client.RegisterHandler(MsgDefine::CreateItem, OnCreateItem);
    client.RegisterHandler(MsgDefine::DestroyMapItem, OnDestroyMapItem);
    client.RegisterHandler(MsgDefine::GainMapItem, OnGainMapItem);
    client.RegisterHandler(MsgDefine::UpdateScore, OnUpdateScore);
    client.RegisterHandler(MsgDefine::UpdateLife, OnUpdateLife);
    client.RegisterHandler(MsgDefine::UpdateLeftTime, OnUpdateLeftTime);
    client.RegisterHandler(MsgDefine::Pause, OnPauseOrPlay);
    client.RegisterHandler(MsgDefine::FindPath, OnFindPath);
    client.RegisterHandler(MsgDefine::StartRoleBehaviour, OnStartRoleBehaviour);
    client.RegisterHandler(MsgDefine::GameOver, OnGameOver);
    client.RegisterHandler(MsgDefine::ContinueGame, OnContinueGame);
    client.RegisterHandler(MsgDefine::GainRewardItem, OnGainRewardItem);
    // This message has no fields that matter here, so the handler takes the raw NetMessage and
    // leaves it unread.
    client.RegisterHandler(MsgDefine::ExitGame, [](NetMessage&) { Game::Instance()->ExitGame(); });
    // Keeps the bare address without owning the client; kForgetClient sets it back to null on a
    // device reset.
    myClient = &client;
    return true;
}

}  // namespace bg
