/*
 * Decides on the host when a fixed machine fires, passes fire on or turns, and tells the clients
 * by message. ProcessDie is empty for machines, so SRole::Process comes down to ProcessAttack,
 * which each concrete kind supplies or inherits. The kinds that react to fire first check that
 * they can still act, then the cooldown, then the fire itself, and restart the cooldown only for
 * fire they accept. OthersFire also records the attacker, which SendExtendExplode later passes on.
 * The same RoleData fields mean different things from kind to kind.
 */
#include "server/SMachine.h"

#include <cmath>

#include "core/DelayInvoke.h"
#include "engine/Random.h"
#include "engine/math/Mathf.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"

namespace bg {
namespace {

// Rounds to the nearest millisecond, 0.75 giving 750. Negative, infinite and NaN delays become 0,
// as rounding the last two to an integer has no meaningful result.
int32_t Millis(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? static_cast<int32_t>(std::lround(seconds * 1000)) : 0;
}

}  // namespace

// A lost client role counts as an attack, so callers that must not react to that test the role
// beforehand.
bool SMachine::IsAttacked() {
    if (!m_clientRole) return true;
    return OthersFire().has_value();
}

std::optional<BombAttackInfo> SMachine::OthersFire() {
    Role* role = m_clientRole.get();
    if (!role) return std::nullopt;
    auto fire = AttackMgr::GetOthersExplodeInfo(role->posGrid(), m_guid);
    // Without fire the last attacker stays recorded.
    if (fire) m_guidAttacker = fire->guidOwner;
    return fire;
}

// True tells the caller to stop at once. With bNeedsDir false the direction is ignored, which lets
// a turning machine start out facing nowhere.
bool SMachine::StopWithoutClient(bool bNeedsDir, DIR dir) {
    if (m_clientRole && (!bNeedsDir || dir != DIR::NONE)) return false;
    m_bAlive = false;
    return true;
}

void SMachine::SendMachineExplode() const {
    MsgRoleGuid msg;
    msg.guid = m_guid;
    NetworkMgr::Instance().server().SendToAll(MsgDefine::MachineExplode, msg);
}

void SMachineExplode::InitAttribute(const RoleData* roleData) {
    if (roleData) m_explodeInterval = roleData->data2;
}

// The interval restarts at the shot, so a late frame pushes the following shots back instead of
// causing a burst. Without role data the interval stays at 999 seconds.
void SMachineExplode::ProcessAttack() {
    if (!m_timeoutInterval.IsTimeOut(m_explodeInterval)) return;
    m_timeoutInterval.Start();
    SendMachineExplode();
}

// Differs from the base only in the field: the interval comes from data3, not data2.
void SMachineRayExplode::InitAttribute(const RoleData* roleData) {
    if (roleData) m_explodeInterval = roleData->data3;
}

void SMachineReboundFire::InitAttribute(const RoleData* roleData) {
    if (!roleData) return;
    m_dir = RoleDataDir(roleData->data2);
    // For this kind the value is the delay between being hit and firing back, not a period.
    m_explodeInterval = roleData->data3;
}

void SMachineReboundFire::ProcessAttack() {
    if (StopWithoutClient(true, m_dir)) return;
    if (!m_cdBeAttack.IsTimeOut(CD_TRIGGER)) return;
    auto fire = OthersFire();
    // Only fire running against the facing counts: a machine facing UP answers fire that travels
    // DOWN. Other fire returns before the cooldown starts and so does not use it up.
    if (!fire || !Direction::IsOppositeDirection(fire->dir, m_dir)) return;
    m_cdBeAttack.Start();
    // The delayed shot only sends a message, so it may outlive the machine.
    MsgRoleGuid msg;
    msg.guid = m_guid;
    DelayInvoke::Instance()->InvokeDelayTime(Millis(m_explodeInterval), [msg] {
        NetworkMgr::Instance().server().SendToAll(MsgDefine::MachineExplode, msg);
    });
}

void SMachineExtendFire::InitAttribute(const RoleData* roleData) {
    if (!roleData) return;
    m_nExplodeLen = Mathf::TruncToInt(roleData->data1);
    m_dir = RoleDataDir(roleData->data2);
    m_tmExtendDelay = roleData->data3;
}

// Compares with the facing of the client role, not with m_dir. Fire along that axis keeps its
// direction, whichever end it enters by.
DIR SMachineExtendFire::OutgoingDir(DIR dirFire) const {
    Role* role = m_clientRole.get();
    if (dirFire == DIR::NONE || !role || Direction::IsVerticalDirection(dirFire, role->dir4()))
        return DIR::NONE;
    return dirFire;
}

void SMachineExtendFire::ProcessAttack() {
    if (StopWithoutClient(true, m_dir)) return;
    // The delay is added so that the pause counts from the outgoing fire: with a delay of 0.5, new
    // fire is accepted 1.25 seconds after the last, 0.75 after the shot left.
    if (!m_cdBeAttack.IsTimeOut(m_tmExtendDelay + CD_TRIGGER)) return;
    auto fire = OthersFire();
    if (!fire) return;
    const DIR dirOut = OutgoingDir(fire->dir);
    if (dirOut == DIR::NONE) return;
    m_cdBeAttack.Start();
    SendExtendExplode(*fire, dirOut);
}

// Relies on OthersFire having just set m_guidAttacker. The message is filled now and captured by
// value, so a later attacker cannot change a shot that is still waiting.
void SMachineExtendFire::SendExtendExplode(const BombAttackInfo& fire, DIR dirOut) {
    MsgMachineExtendExplode msg;
    msg.guid = m_guid;
    msg.team = fire.team;
    msg.dir = static_cast<int32_t>(dirOut);
    msg.explodeLen = m_nExplodeLen;
    msg.guidAttacker = m_guidAttacker;
    DelayInvoke::Instance()->InvokeDelayTime(Millis(m_tmExtendDelay), [msg] {
        NetworkMgr::Instance().server().SendToAll(MsgDefine::MachineExtendExplode, msg);
    });
}

// Facing UP, the openings are UP and RIGHT: fire travelling DOWN enters at the top and leaves
// RIGHT, fire travelling LEFT enters at the right and leaves UP. Fire from the other two sides
// stops here.
DIR SMachineTurnFire::OutgoingDir(DIR dirFire) const {
    const DIR dirSide = Direction::GetClockwiseDIR4(m_dir, true);
    if (dirFire == Direction::GetOppositeDirection(m_dir)) return dirSide;
    if (dirFire == Direction::GetOppositeDirection(dirSide)) return m_dir;
    return DIR::NONE;
}

void SMachineRayExplodeRot::InitAttribute(const RoleData* roleData) {
    if (!roleData) return;
    m_dir = RoleDataDir(roleData->data2);
    // data3 counts tenths of a second: 20 gives a turn of 2 seconds.
    m_rotateTime = roleData->data3 / 10;
}

// Clockwise unless the role type is R2, which turns the other way, or RR, which draws afresh for
// each turn. From NONE the first turn ends at UP or LEFT.
DIR SMachineRayExplodeRot::TurnedDir() const {
    bool bClockwise = true;
    if (m_roleType == ROLE_TYPE::Machine_Ray_Explode_R2) bClockwise = false;
    if (m_roleType == ROLE_TYPE::Machine_Ray_Explode_RR) bClockwise = Random::Int(1, 100) > 50;
    if (m_dir == DIR::NONE) return bClockwise ? DIR::UP : DIR::LEFT;
    return Direction::GetClockwiseDIR4(m_dir, bClockwise);
}

void SMachineRayExplodeRot::ProcessAttack() {
    if (StopWithoutClient(false, m_dir)) return;
    // Works in two phases across frames: a hit starts the turn, and the shot goes out on the first
    // frame after m_rotateTime. Hits during the turn are not looked at.
    if (m_bRotating) {
        if (!m_timeoutRotate.IsTimeOut(m_rotateTime)) return;
        m_bRotating = false;
        SendMachineExplode();
        return;
    }
    if (!m_cdBeAttack.IsTimeOut(CD_TRIGGER) || !IsAttacked()) return;
    m_bRotating = true;
    m_timeoutRotate.Start();
    m_cdBeAttack.Start();
    // Must precede the message, which carries the direction after the turn.
    m_dir = TurnedDir();
    MsgRotate msg;
    msg.guidRole = m_guid;
    msg.direction = m_dir;
    NetworkMgr::Instance().server().SendToAll(MsgDefine::Rotate, msg);
}

}  // namespace bg
