/*
 * Adds a timed dash to the creature's ordinary frame. CheckSudden looks for an enemy once the
 * follower is idle and the clocks allow it, then starts a path, saves the speed and sends the
 * faster one. The follower's finish or failure event leads to EndSudden, which sends the saved
 * speed again.
 */
#include "ai/rolebehavior/ActionBalloon.h"

#include "core/AppConst.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace bg {

void ActionBalloonSudden::OnRoleData(float, float, float nData3) {
    m_speedSudden = nData3;
}

void ActionBalloonSudden::Awake() {
    ActionBalloon::Awake();
    m_timeOutCD.Start();
}

void ActionBalloonSudden::Update() {
    if (Time::timeScale() < 0.001f) return;
    ActionFrame();
    CheckSudden();
}

void ActionBalloonSudden::CheckSudden() {
    Role* role = m_roleBase.get();
    const AutoFindPath* follower = m_findPath.get();
    if (!follower || !role || follower->IsMoving() || m_bSuddenlyMoving) return;
    if (!m_timeOutCD.IsTimeOut(m_cdSudden) || !m_timeOutFailed.IsTimeOut(RETRY_FAILED_SUDDEN)) return;
    const Role* enemy = FindEnemyNearby(m_dstnSuddenMove);
    if (!enemy) return;
    if (!role->MoveTo(enemy->posGrid())) {
        // A failed start waits only RETRY_FAILED_SUDDEN and leaves the longer cooldown unspent.
        m_timeOutFailed.Start();
        return;
    }
    m_bSuddenlyMoving = true;
    // Has to be read before the dash speed is sent, or EndSudden would restore the wrong value.
    m_oldSpeed = role->moveSpeed();
    SendSpeedChange(m_speedSudden);
    SetIntent(AppConst::IntentAttack);
    // The cooldown counts from the start of the dash, so the time spent dashing is part of it.
    m_timeOutCD.Start();
}

void ActionBalloonSudden::EndSudden() {
    m_bSuddenlyMoving = false;
    if (m_roleBase && m_oldSpeed > 0) SendSpeedChange(m_oldSpeed);
}

void ActionBalloonSudden::OnFindPathFinish() {
    EndSudden();
}

void ActionBalloonSudden::OnFindPathFailed(AutoFindPath::ERROR eEvent) {
    Log::Error("ActionBalloonSudden.OnFindPathFailed error:{0}", EnumName(eEvent));
    EndSudden();
}

BG_REGISTER_COMPONENT(ActionBalloon, ActionBase)
BG_REGISTER_COMPONENT(ActionBalloonSudden, ActionBalloon, BG_FIELD(m_speedSudden), BG_FIELD(m_dstnSuddenMove),
                      BG_FIELD(m_cdSudden))

}  // namespace bg
