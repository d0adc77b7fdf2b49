/*
 * Drives a computer-steered role's attack and its pursuit of nearby enemies. Awake binds the
 * follower to the role and the map view, and OnEnable subscribes to its two events. Each unpaused
 * frame runs the behaviour, then attack and pursuit while the role lives. ProcessPursue starts,
 * refreshes or abandons a chase, and the follower's events end it through EndPursueState, which
 * also starts the cooldown.
 */
#include "ai/rolebehavior/ActionBase.h"

#include <memory>

#include "ai/findpath/MapLayerAStarMap.h"
#include "core/AppConst.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

constexpr float kPursueInterval = 0.5f;
constexpr TEAM kSearchOrder[] = {TEAM::TEAM1, TEAM::TEAM2, TEAM::TEAM3, TEAM::TEAM4, TEAM::NEUTRAL};

}  // namespace

void ActionBase::Awake() {
    BaseBehavior::Awake();
    m_roleBase = m_role;
    m_findPath = GetComponent<AutoFindPath>();
    if (AutoFindPath* follower = m_findPath.get())
        follower->Init(m_roleBase.get(), std::make_shared<MapLayerAStarMap>(MapLayer::Instance()));
}

void ActionBase::OnEnable() {
    if (AutoFindPath* follower = m_findPath.get()) {
        // Bound to the base's virtual method, yet the call reaches an override such as the one in
        // ActionBalloonSudden.
        follower->onFinish += Delegate<void()>(static_cast<ActionBase*>(this), &ActionBase::OnFindPathFinish);
        follower->onFailed += Delegate<void(AutoFindPath::ERROR)>(static_cast<ActionBase*>(this),
                                                                  &ActionBase::OnFindPathFailed);
    }
}

void ActionBase::OnDisable() {
    if (AutoFindPath* follower = m_findPath.get()) {
        // Has to name the same object and method as in OnEnable, so that the subscription made
        // there is the one removed.
        follower->onFinish -= Delegate<void()>(static_cast<ActionBase*>(this), &ActionBase::OnFindPathFinish);
        follower->onFailed -= Delegate<void(AutoFindPath::ERROR)>(static_cast<ActionBase*>(this),
                                                                  &ActionBase::OnFindPathFailed);
    }
}

bool ActionBase::isProcessing() const {
    const AutoFindPath* follower = m_findPath.get();
    return follower && follower->IsMoving();
}

void ActionBase::OnRoleData(float, float, float) {}

void ActionBase::Update() {
    if (Time::timeScale() < 0.001f) return;
    ActionFrame();
}

void ActionBase::ActionFrame() {
    // Runs for a dead role too; only attack and pursuit below need a living one.
    BehaviourFrame();
    const Role* role = m_roleBase.get();
    if (!role || !role->isAlive()) return;
    ProcessAttack();
    ProcessPursue();
}

Role* ActionBase::FindEnemyNearby(float fDstn) const {
    const Role* self = m_roleBase.get();
    if (!self) return nullptr;
    const Vector3 pos = self->transform().position();
    for (TEAM team : kSearchOrder) {
        if (team == self->team()) continue;
        for (Role* role : RoleMgr::Instance().GetTeamRoleEnumrator(team)) {
            if (!role || role->isBlockObject()) continue;
            // Returns the first role in range, not the nearest. With a range of 5, a TEAM1 enemy
            // at 4.9 is chosen over a TEAM2 enemy at 1, because the teams are searched in a fixed
            // order.
            if (Vector3::Distance(role->transform().position(), pos) <= fDstn) return role;
        }
    }
    return nullptr;
}

void ActionBase::ProcessPursue() {
    Role* role = m_roleBase.get();
    if (!m_enablePursueEnemy || m_dstnPursueEnemy <= 0 || !m_findPath || !role) return;
    // m_maxTimePursue serves twice: here as the rest after a pursuit, and below as the longest a
    // pursuit may last. The interval limits how often an enemy is sought and a path planned.
    if (!m_cdPursue.IsTimeOut(m_maxTimePursue) || !m_processPursueInterval.IsTimeOut(kPursueInterval)) return;
    // Restarted before the work, so an attempt that finds no enemy or no path also waits for the
    // next interval.
    m_processPursueInterval.Start();
    if (m_bPursuing) {
        if (m_timeoutPursue.IsTimeOut(m_maxTimePursue)) {
            Log::Info("Pursue timeout!");
        } else if (const Role* enemy = RoleMgr::Instance().GetRole(m_guidEnemy)) {
            // Plans again towards the enemy's present cell, since it may have moved since the last
            // interval.
            role->MoveTo(enemy->posGrid());
            SetIntent(AppConst::IntentPursue);
            return;
        } else {
            Log::Info("Enemy lose!");
        }
        // Reached both on timeout and when the enemy's guid no longer finds a role.
        EndPursueState();
        role->StopMove();
        return;
    }
    const Role* enemy = FindEnemyNearby(m_dstnPursueEnemy);
    if (!enemy) return;
    // The guid is kept rather than the pointer, so each interval looks the enemy up afresh and
    // notices when it is gone.
    m_guidEnemy = enemy->guid();
    // Without a path the pursuit never begins, so no cooldown starts and the next interval may try
    // again.
    if (!role->MoveTo(enemy->posGrid())) return;
    m_bPursuing = true;
    m_timeoutPursue.Start();
    Log::Info("Start pursue enemy:{}", m_guidEnemy);
    SetIntent(AppConst::IntentPursue);
}

void ActionBase::EndPursueState() {
    m_bPursuing = false;
    m_cdPursue.Start();
}

void ActionBase::OnFindPathFinish() {
    // The event does not say who asked for the path, so one finished outside a pursuit starts the
    // cooldown as well.
    EndPursueState();
}

void ActionBase::OnFindPathFailed(AutoFindPath::ERROR) {
    EndPursueState();
}

void ActionBase::SetIntent(std::string_view intent) {
    if (Role* role = m_roleBase.get()) role->setMoveIntent(std::string(intent));
}

void ActionBase::SendSpeedChange(float speed) const {
    const Role* role = m_roleBase.get();
    // Only passes the request on and leaves the role's own speed alone; with no callback set,
    // nothing happens.
    if (role && sendSpeedChange) sendSpeedChange(role->guid(), speed);
}

BG_REGISTER_ABSTRACT_COMPONENT(ActionBase, BaseBehavior, BG_FIELD(m_enablePursueEnemy),
                               BG_FIELD(m_dstnPursueEnemy), BG_FIELD(m_maxTimePursue))

}  // namespace bg
