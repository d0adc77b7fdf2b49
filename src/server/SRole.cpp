/*
 * Runs the host's side of a role: Process first settles whether it was hit or dies, then lets it
 * act. Subclasses mostly replace IsAttacked, which names what can hurt them, while the cooldown,
 * hit points and die message stay in SRole. SBomb replaces ProcessDie instead. SetTarget ties the
 * object to its client role and must come first, because a missing client role is treated as
 * death. The attack tests also record the attacker in m_guidAttacker.
 */
#include "server/SRole.h"

#include <algorithm>

#include "core/AppConst.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "world/Bomb.h"

namespace bg {

void SRole::InitAttribute(const RoleData*) {}

// Copies the values once, at full hit points. A null role changes nothing.
void SRole::SetTarget(Role* role) {
    if (!role) return;
    m_guid = role->guid();
    m_team = role->team();
    m_clientRole = Ref<Role>(role);
    m_bPlayer = role->isPlayer();
    m_roleType = role->roleType();
    m_canGetMapItem = role->IsCanGetMapItem();
    m_maxHp = role->maxHp();
    m_nCurtHp = m_maxHp;
}

// ProcessAttack runs even in the frame in which ProcessDie ended the role.
void SRole::Process() {
    ProcessDie();
    ProcessAttack();
}

void SRole::ProcessDie() {
    if (DieWithoutClient()) return;
    // The cooldown is tested first, so fire that keeps burning takes one hit point per
    // CD_BE_ATTACK. A role with 2 left goes to 1 and survives until the pause has passed.
    if (m_cdBeAttack.IsTimeOut(CD_BE_ATTACK) && IsAttacked()) {
        m_cdBeAttack.Start();
        --m_nCurtHp;
    }
    if (m_nCurtHp <= 0) SendDieMsg();
}

bool SRole::IsAttacked() {
    Role* role = m_clientRole.get();
    if (!role) return true;
    if (AttackMgr::IsEnemyExplodePos(role->posGrid(), role->team(), m_guidAttacker)) return true;
    return IsTouchedByBalloon();
}

// Uses the exact position and a radius, whereas the fire tests go by grid cell.
bool SRole::IsTouchedByBalloon() {
    Role* role = m_clientRole.get();
    return role && AttackMgr::IsTouchBalloon(role->transform().position(), role->touchRadius(), role->team(),
                                             m_guidAttacker);
}

// More than a query: when the time is up it also ends the protection, and for the kind that came
// from an item removes one such item from the list. Protection after birth leaves the items alone.
bool SRole::IsInvincibleOver() {
    if (m_invincibleType == INVINCIBLE_TYPE::NONE) return true;
    const float seconds = m_invincibleType == INVINCIBLE_TYPE::INVINCIBLE ? AppConst::INVINCIBLE_TIME
                                                                          : AppConst::INVINCIBLE_TIME_BORN;
    if (!m_timeoutInvincible.IsTimeOut(seconds)) return false;
    if (m_invincibleType == INVINCIBLE_TYPE::INVINCIBLE) {
        auto it = std::find(m_listItem.begin(), m_listItem.end(), MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME);
        if (it != m_listItem.end()) m_listItem.erase(it);
    }
    m_invincibleType = INVINCIBLE_TYPE::NONE;
    return true;
}

// With the item that ignores friendly damage only enemy fire counts. Otherwise the test takes no
// team into account.
bool SRole::IsHitByFireAsPlayer() {
    Role* role = m_clientRole.get();
    if (!role) return true;
    if (HasItem(MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE))
        return AttackMgr::IsEnemyExplodePos(role->posGrid(), role->team(), m_guidAttacker);
    return AttackMgr::IsExplodePos(role->posGrid(), m_guidAttacker);
}

// Replaces protection that is still running and restarts the clock; times do not add up.
void SRole::StartInvincible(INVINCIBLE_TYPE type) {
    m_invincibleType = type;
    m_timeoutInvincible.Start();
}

// Gold is not kept in the list. Other items may occur in it more than once.
void SRole::AddItem(MAP_ITEM itemType) {
    if (itemType == MAP_ITEM::ITEM_GOLD) return;
    m_listItem.push_back(itemType);
    if (itemType == MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME) StartInvincible(INVINCIBLE_TYPE::INVINCIBLE);
}

bool SRole::HasItem(MAP_ITEM itemType) const {
    return std::find(m_listItem.begin(), m_listItem.end(), itemType) != m_listItem.end();
}

// Never for players. A role whose client object is gone still qualifies, because its kind can no
// longer be tested.
bool SRole::CanContinualBorn() const {
    if (m_bPlayer) return false;
    Role* role = m_clientRole.get();
    if (!role) return true;
    // Machines are bombs on the client side too.
    return dynamic_cast<Bomb*>(role) == nullptr;
}

// The role is dead on the host in either case; the clients are told only while the client object
// exists.
void SRole::SendDieMsg() {
    m_bAlive = false;
    if (!m_clientRole) return;
    MsgRoleGuid msg;
    msg.guid = m_guid;
    NetworkMgr::Instance().server().SendToAll(MsgDefine::RoleDie, msg);
}

bool SRole::DieWithoutClient() {
    if (m_clientRole) return false;
    m_bAlive = false;
    return true;
}

bool SPlayer::IsAttacked() {
    // While protected, neither balloons nor fire are looked at, so the recorded attacker stays as
    // it was. This call is also what lets the protection run out.
    if (!IsInvincibleOver()) return false;
    return IsTouchedByBalloon() || IsHitByFireAsPlayer();
}

// Leaves out the balloon touch test of the base: only enemy fire hurts a balloon.
bool SBalloon::IsAttacked() {
    Role* role = m_clientRole.get();
    if (!role) return true;
    return AttackMgr::IsEnemyExplodePos(role->posGrid(), role->team(), m_guidAttacker);
}

// Reports the current position and radius each time Process runs.
void SBalloon::ProcessAttack() {
    if (Role* role = m_clientRole.get())
        AttackMgr::UpdateBalloonPos(m_guid, role->transform().position(), role->team(), role->touchRadius(),
                                    &m_touchEntry);
}

// Unlike SPlayer, it is not hurt by touching a balloon.
bool SBalloonPlayer::IsAttacked() {
    return IsInvincibleOver() && IsHitByFireAsPlayer();
}

void SBomb::InitAttribute(const RoleData* roleData) {
    if (roleData) m_countDownTime = roleData->data2;
}

// The countdown runs from the moment the bomb is tied to its role.
void SBomb::SetTarget(Role* role) {
    SRole::SetTarget(role);
    m_timeOut.Start();
}

// Hit points and cooldown play no part: the end of the countdown or fire on the cell, whatever its
// team, ends the bomb at once. The role pointer is used only after DieWithoutClient has ruled out
// null.
void SBomb::ProcessDie() {
    Role* role = m_clientRole.get();
    if (DieWithoutClient()) return;
    // A local receives the owner of the fire, so m_guidAttacker is left alone.
    std::string guidFire;
    if (m_timeOut.IsTimeOut(m_countDownTime) || AttackMgr::IsExplodePos(role->posGrid(), guidFire))
        SendDieMsg();
}

}  // namespace bg
