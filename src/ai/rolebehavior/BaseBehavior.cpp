/*
 * Runs one frame of a role's random walk in a fixed order: it works out whether a step has just
 * been finished, decides whether to go on, turn or stop, and last hands the newest decision to the
 * loop detector. The step flag from the first stage gates the random turns and the turns out of a
 * circuit in the second. A circuit found in the last stage is acted on from the next frame.
 */
#include "ai/rolebehavior/BaseBehavior.h"

#include "core/BaseCode.h"
#include "engine/Time.h"

namespace bg {

namespace {

constexpr float kRetryAfterFailure = 0.5f;

bool SameCell(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void BaseBehavior::Awake() {
    m_role = GetComponent<Role>();
    if (const Role* role = m_role.get()) ResetStepCount(role->posGrid());
}

void BaseBehavior::Update() {
    if (Time::timeScale() < 0.001f) return;
    BehaviourFrame();
}

void BaseBehavior::BehaviourFrame() {
    UpdateStepCount();
    ProcessBasicMove();
    CheckCircuit();
}

// A step counts once the role has arrived on a cell, not when it first enters it. Going from (2,3)
// to (3,3), the grid position changes first and makes (3,3) the pending cell; the flag is then
// raised for the one frame in which IsArrivePos agrees.
void BaseBehavior::UpdateStepCount() {
    m_bMoveOneStep = false;
    const Role* role = m_role.get();
    if (!role) return;
    const Vector2 cell = role->posGrid();
    if (!SameCell(m_posWillArrive, m_posLastStep)) {
        if (role->IsArrivePos(m_posWillArrive)) {
            m_bMoveOneStep = true;
            m_posLastStep = m_posWillArrive = cell;
            ++m_nStepCount;
            return;
        }
        // The role left the pending cell before arriving: that cell is dropped, and the check
        // below takes up the present one unless it is the last one reached.
        if (!SameCell(cell, m_posWillArrive)) m_posWillArrive = m_posLastStep;
    }
    if (!SameCell(cell, m_posLastStep)) m_posWillArrive = cell;
}

void BaseBehavior::ProcessBasicMove() {
    Role* role = m_role.get();
    if (!role || !role->isAlive() || isProcessing()) return;
    SEARCH_INFO info = SEARCH_INFO::NONE;
    if (role->isMoving()) {
        if (m_enableOutofCycle && m_bOutofCycle) {
            if (m_bMoveOneStep && m_failedTimeOut.IsTimeOut(kRetryAfterFailure) &&
                SearchNextNode_Move(SEARCH_INFO::OUT_OF_CYCLE))
                m_bOutofCycle = false;
            return;
        }
        if (role->isBlocked())
            info = SEARCH_INFO::BLOCKED;
        else if (role->IsFrontDanger())
            info = SEARCH_INFO::FRONT_DANGER;
        else if (m_bMoveOneStep && BaseCode::IsHitChance(m_proChangeDir))
            info = SEARCH_INFO::CHANGE_DIR;
        else
            return;
    }
    if (m_failedTimeOut.IsTimeOut(kRetryAfterFailure)) SearchNextNode_Move(info);
}

bool BaseBehavior::SearchNextNode_Move(SEARCH_INFO info) {
    Role* role = m_role.get();
    if (!role) return false;
    const Vector2 cell = role->posGrid();
    const DIR dir = SearchNextNode(info);
    if (dir == DIR::NONE) {
        m_curtNode = Node{DIR::NONE, cell};
        role->StopMove();
        m_failedTimeOut.Start();
        return false;
    }
    m_curtNode = Node{dir, cell};
    role->Move(dir);
    ResetStepCount(cell);
    return true;
}

void BaseBehavior::ResetStepCount(const Vector2& cell) {
    m_nStepCount = 0;
    m_bMoveOneStep = false;
    m_posLastStep = m_posWillArrive = cell;
}

DIR BaseBehavior::SearchNextNode(SEARCH_INFO info) const {
    const Role* role = m_role.get();
    if (!role) return DIR::NONE;
    const Vector2 cell = role->posGrid();
    const DIR current = role->dir4();
    std::unordered_set<int> exclusion;
    switch (info) {
        case SEARCH_INFO::CHANGE_DIR:
        case SEARCH_INFO::OUT_OF_CYCLE:
            exclusion.insert(static_cast<int>(Direction::GetOppositeDirection(current)));
            [[fallthrough]];
        case SEARCH_INFO::BLOCKED:
        case SEARCH_INFO::FRONT_DANGER:
            exclusion.insert(static_cast<int>(current));
            break;
        case SEARCH_INFO::NONE:
            break;
    }
    const auto isFree = [&](DIR dir) { return !role->IsGridBlocked(Direction::GetNearbyPos(cell, dir, 1)); };
    // Four directions need at most four draws, as each blocked candidate joins the exclusions for
    // the next one.
    for (int tries = 0; tries < 4; ++tries) {
        const int candidate =
            BaseCode::Random(static_cast<int>(DIR::UP), static_cast<int>(DIR::LEFT), exclusion);
        if (candidate < static_cast<int>(DIR::UP)) break;
        if (isFree(static_cast<DIR>(candidate))) return static_cast<DIR>(candidate);
        exclusion.insert(candidate);
    }
    // A random turn is optional, so with both sides blocked the role goes straight on; for the
    // other reasons the answer is NONE, and the caller stops it.
    if (info == SEARCH_INFO::CHANGE_DIR && current != DIR::NONE && isFree(current)) return current;
    return DIR::NONE;
}

void BaseBehavior::CheckCircuit() {
    // Comparing with the last node feeds a decision to the detector once, not in every frame the
    // role walks on it.
    if (!m_enableOutofCycle || m_bOutofCycle || isProcessing() || m_curtNode == m_lastNode) return;
    m_bOutofCycle = m_loopDetect.CheckLoop(m_curtNode);
    m_lastNode = m_curtNode;
}

BG_REGISTER_ABSTRACT_COMPONENT(BaseBehavior, Component, BG_FIELD(m_proChangeDir),
                               BG_FIELD(m_enableOutofCycle))

}  // namespace bg
