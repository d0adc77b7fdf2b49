/*
 * Picks landing cells for bombers that throw and starts the throws. The first two kinds come here
 * through ProcessThrowAttack, which calls Attack2 when no wall bomb was laid and the roll
 * succeeds; they search the line ahead from the far end inwards. The third kind aims at an enemy's
 * cell instead, and its m_bThrowing flag holds back the normal action frame from the moment of
 * aiming until the recovery is over.
 */
#include "ai/rolebehavior/ActionBomberThrow.h"

#include "engine/Time.h"
#include "engine/math/Mathf.h"

namespace bg {

namespace {

// The side directions of a throw, in the order they are tried.
std::vector<DIR> SidesOf(DIR dir) {
    switch (dir) {
        case DIR::UP:
        case DIR::DOWN:
            return {DIR::RIGHT, DIR::LEFT};
        case DIR::RIGHT:
        case DIR::LEFT:
            return {DIR::UP, DIR::DOWN};
        default:
            return {};
    }
}

}  // namespace

// ---- ActionBomberThrow1 ----

void ActionBomberThrow1::Awake() {
    ActionBomber::Awake();
    m_throwMan = GetComponent<BomberThrowTarget>();
}

void ActionBomberThrow1::OnRoleData(float, float, float nData3) {
    // Replaces the default range of 4; the fraction is dropped, so 3.9 gives 3 cells.
    m_throwGridDstn = Mathf::TruncToInt(nData3);
}

std::optional<Vector2> ActionBomberThrow1::FindThrowTarget() const {
    const Role* role = m_roleBase.get();
    if (!role) return std::nullopt;
    const Vector2 cell = role->posGrid();
    // Only the landing cell is tested, so blocked cells in between don't matter. With range 4 it
    // tries 4, 3, 2, 1 and then 0, the role's own cell.
    for (int n = m_throwGridDstn; n >= 0; --n) {
        const Vector2 target = Direction::GetNearbyPos(cell, role->dir4(), n);
        if (IsFreeToLand(target)) return target;
    }
    return std::nullopt;
}

void ActionBomberThrow1::Attack2(bool bCheck) {
    BomberThrowTarget* thrower = m_throwMan.get();
    if (!thrower || (bCheck && !thrower->CanSetBomb())) return;
    if (const auto target = FindThrowTarget()) thrower->ThrowBomb(*target);
}

// ---- ActionBomberThrow3 ----

void ActionBomberThrow3::Awake() {
    ActionBomber::Awake();
    m_throwMan = GetComponent<BomberThrow3>();
}

void ActionBomberThrow3::OnRoleData(float, float, float nData3) {
    m_throwGridDstn = Mathf::TruncToInt(nData3);
}

std::vector<Vector2> ActionBomberThrow3::FindThrowTargets() const {
    std::vector<Vector2> targets;
    const Role* role = m_roleBase.get();
    if (!role) return targets;
    const Vector2 cell = role->posGrid();
    const DIR dir = role->dir4();
    // Stops at 1, so unlike the single throw this one never falls back on the role's own cell.
    for (int n = m_throwGridDstn; n >= 1; --n) {
        const Vector2 ahead = Direction::GetNearbyPos(cell, dir, n);
        if (!IsFreeToLand(ahead)) continue;
        targets.push_back(ahead);
        for (DIR side : SidesOf(dir)) {
            const Vector2 beside = Direction::GetNearbyPos(ahead, side, 2);
            if (IsFreeToLand(beside)) targets.push_back(beside);
        }
        // Only the furthest free cell ahead counts, which makes the result either empty or one to
        // three cells, the one ahead first.
        break;
    }
    return targets;
}

void ActionBomberThrow3::Attack2(bool bCheck) {
    BomberThrow3* thrower = m_throwMan.get();
    if (!thrower || (bCheck && !thrower->CanSetBomb())) return;
    const std::vector<Vector2> targets = FindThrowTargets();
    if (!targets.empty()) thrower->Throw3Bomb(targets);
}

// ---- ActionThrowTarget ----

void ActionThrowTarget::Awake() {
    ActionBomber::Awake();
    m_throwMan = GetComponent<BomberThrowTarget>();
}

void ActionThrowTarget::OnRoleData(float, float, float nData3) {
    m_throwGridDstn = Mathf::TruncToInt(nData3);
}

void ActionThrowTarget::Update() {
    if (Time::timeScale() < 0.001f) return;
    const Role* role = m_roleBase.get();
    if (!role || !role->isAlive()) return;
    // Must come before the check below: a throw begun here already suppresses this frame's
    // ActionFrame, which could otherwise set the role moving again.
    AttackTarget();
    if (!m_bThrowing) ActionFrame();
}

void ActionThrowTarget::AttackTarget() {
    BomberThrowTarget* thrower = m_throwMan.get();
    if (!thrower || m_bThrowing || !m_bMoveOneStep || !thrower->CanSetBomb()) return;
    // Yields the first match in team order, not necessarily the closest enemy.
    const Role* enemy = FindEnemyNearby(static_cast<float>(m_throwGridDstn));
    if (!enemy) return;
    const Vector2 target = enemy->posGrid();
    thrower->StopMove();
    thrower->FaceToPos(target);
    m_bThrowing = true;
    StartRoutine(ThrowAt(target));
}

// The cell is taken by value because the routine outlives AttackTarget's local variable. It is
// fixed when aiming, so an enemy that walks on during the 0.15 seconds is not followed.
Routine ActionThrowTarget::ThrowAt(Vector2 posGrid) {
    co_await WaitSeconds(THROW_DELAY);
    BomberThrowTarget* thrower = m_throwMan.get();
    if (!thrower) co_return;
    thrower->ThrowBomb(posGrid);
    co_await WaitSeconds(THROW_RECOVER);
    // Cleared 1.15 seconds after aiming: 0.15 of delay plus 1.0 of recovery.
    m_bThrowing = false;
}

BG_REGISTER_COMPONENT(ActionBomberThrow1, ActionBomber, BG_FIELD(m_throwGridDstn))
BG_REGISTER_COMPONENT(ActionBomberThrow3, ActionBomber, BG_FIELD(m_throwGridDstn))
BG_REGISTER_COMPONENT(ActionThrowTarget, ActionBomber, BG_FIELD(m_throwGridDstn))

}  // namespace bg
