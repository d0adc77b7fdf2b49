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

template <typename T = Role>
T* FindRole(const std::string& guid) {
    return RoleMgr::Instance().GetRole<T>(guid);
}

void OnRoleMove(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgRoleMove>();
    Role* role = FindRole(msg.guid);
    if (!role) return;
    // A stop lands on the host's position; a move starts from it.
    if (msg.dierction == DIR::NONE) {
        role->OnStopMove();
        role->SetPosition(msg.posWorld);
        return;
    }
    role->SetPosition(msg.posWorld);
    role->OnMove(msg.dierction);
}

void OnPlayerMove(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgPlayerMove>();
    Role* role = FindRole(msg.guid);
    if (!role) return;
    if (msg.dierction == Vector2(0, 0)) {
        role->OnStopMove();
        role->SetPosition(msg.posWorld);
        return;
    }
    role->SetPosition(msg.posWorld);
    role->OnMove(msg.dierction);
}

void OnFaceToPos(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgFaceToPos>();
    if (Role* role = FindRole(msg.guidRole)) role->OnFaceToPos(msg.posGrid);
}

void OnSpeedChange(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgSpeedChange>();
    if (Role* role = FindRole(msg.guidRole)) role->setMoveSpeed(msg.speed);
}

void OnRotate(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgRotate>();
    if (Role* role = FindRole(msg.guidRole)) role->OnRotate(msg.direction);
}

void OnSetBomb(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgSetBomb>();
    if (auto* bomber = FindRole<BomberMan>(msg.guidOwner)) bomber->OnSetBomb(msg.guidBomb, msg.posGrid);
}

void OnThrowBomb(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgSetBomb>();
    if (auto* thrower = FindRole<BomberThrowTarget>(msg.guidOwner))
        thrower->OnThrowBomb(msg.guidBomb, msg.posGrid);
}

void OnThrow3Bomb(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgThrow3Bomb>();
    if (auto* thrower = FindRole<BomberThrow3>(msg.guidRole)) thrower->OnThrow3Bomb(msg);
}

void OnMachineExplode(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgRoleGuid>();
    if (auto* machine = FindRole<MachineExplode>(msg.guid)) machine->OnExplode();
}

void OnMachineExtendExplode(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgMachineExtendExplode>();
    if (auto* machine = FindRole<MachineRayExplode>(msg.guid))
        machine->OnExplode(msg.dir, msg.explodeLen, msg.team, msg.guidAttacker);
}

void OnRoleDie(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgRoleGuid>();
    if (Role* role = FindRole(msg.guid)) role->OnDead();
}

void OnDeleteRole(NetMessage& netMsg) {
    RoleMgr::Instance().DelRole(netMsg.ReadMessage<MsgRoleGuid>().guid);
}

void OnBornInvincible(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgRoleGuid>();
    if (Role* role = FindRole(msg.guid)) role->StartInvincible(INVINCIBLE_TYPE::INVINCIBLE_BORN);
}

void OnCreateItem(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgMapItemInfo>();
    if (MapLayer* map = MapLayer::Instance()) map->CreateMapItem(msg.posGrid, msg.itemType);
}

void OnDestroyMapItem(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgMapItemInfo>();
    Game::Instance()->OnDestroyMapItem(msg.posGrid, msg.itemType);
}

void OnGainMapItem(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgGainMapItem>();
    Game::Instance()->OnRoleGainMapItem(msg.guidRole, msg.posGrid);
}

// Only this device's hero's numbers are shown here.
void OnUpdateScore(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgUpdateScore>();
    if (msg.guidRole != GlobalData::HeroId) return;
    Game::Instance()->UpdateScore(msg.nScore, msg.nKillAmount);
    MessageHelper::Broadcast(MessageName::UPDATE_SCORE);
}

void OnUpdateLife(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgUpdateLife>();
    if (msg.guidRole != GlobalData::HeroId) return;
    Game::Instance()->UpdateLife(msg.nLife);
    MessageHelper::Broadcast(MessageName::UPDATE_LIFE);
}

void OnUpdateLeftTime(NetMessage& netMsg) {
    Game::Instance()->SetLeftTime(netMsg.ReadMessage<MsgUpdateLeftTime>().leftTime);
}

// Any pause stops this device's game clock until the host says play; a pause by another player
// shows that the match waits for them.
void OnPauseOrPlay(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgPause>();
    if (msg.pauseType == PAUSE_TYPE::PLAY) {
        Time::setTimeScale(1);
        DialogHooks::Close(GameDialog::Continue);
        DialogHooks::Close(GameDialog::Waiting);
        return;
    }
    Time::setTimeScale(0);
    if (msg.pauseType != PAUSE_TYPE::WAIT_PLAYER) return;
    DialogHooks::Open(GameDialog::Waiting);
    if (msg.bShowInterstitial) Game::ShowInterstitialAD(0.5f);
}

void OnGameOver(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgGameOver>();
    GlobalData::isWin = msg.overType == MsgGameOver::OVER_TYPE::WIN;
    Game::Instance()->OnGameOver(msg);
}

void OnContinueGame(NetMessage& netMsg) {
    Game::Instance()->OnContinueGame(netMsg.ReadMessage<MsgContineGame>().playTime);
}

void OnGainRewardItem(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgGainRewardItem>();
    Game::Instance()->OnGainRewardItem(msg.guidRole, msg.items);
}

void OnFindPath(NetMessage& netMsg) {
    const auto msg = netMsg.ReadMessage<MsgFindPath>();
    if (Role* role = FindRole(msg.guidRole)) role->OnMoveTo(msg.listNode);
}

void StartBehaviour(Role& role) {
    if (BaseBehavior* behaviour = role.GetComponent<BaseBehavior>()) behaviour->setEnabled(true);
}

// One enemy when it is named; every computer-steered role otherwise.
void OnStartRoleBehaviour(NetMessage& netMsg) {
    Role* named = FindRole(netMsg.ReadMessage<MsgRoleGuid>().guid);
    if (named && !named->isPlayer()) {
        StartBehaviour(*named);
        return;
    }
    for (Role* role : RoleMgr::Instance().AllRole())
        if (!role->isPlayer()) StartBehaviour(*role);
}

}  // namespace

ClientGameMessage& ClientGameMessage::Instance() {
    return DeviceScope::Instance<ClientGameMessage>([] { return new ClientGameMessage(); });
}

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
    client.RegisterHandler(MsgDefine::ExitGame, [](NetMessage&) { Game::Instance()->ExitGame(); });
    myClient = &client;
    return true;
}

}  // namespace bg
