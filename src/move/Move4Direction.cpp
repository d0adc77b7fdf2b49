/*
 * Moves a body along one of four directions and turns it to face that way. Move stores the
 * direction and starts a turn through Rotate; each fixed step then runs MoveStep, which asks
 * CanMove about the spot ahead, and TurnStep, which advances the facing. The two are independent,
 * so a turn still finishes after the body has been stopped.
 */
#include "move/Move4Direction.h"

#include "engine/Time.h"

namespace bg {

void Move4Direction::Awake() {
    m_rigidbody = GetComponent<Rigidbody>();
}

void Move4Direction::Move(DIR dir) {
    if (dir == DIR::NONE) return;
    m_curtDirection = dir;
    m_bMoving = true;
    Rotate(dir);
}

void Move4Direction::Move(const Vector2& dir) {
    Move(Direction::GetDir4(Vector2::zero, dir));
}

void Move4Direction::StopMove() {
    m_bMoving = false;
    if (Rigidbody* body = m_rigidbody.get()) {
        body->setVelocity(Vector3::zero);
        body->setAngularVelocity(Vector3::zero);
    }
}

void Move4Direction::FixedUpdate() {
    MoveStep();
    TurnStep();
}

void Move4Direction::MoveStep() {
    Rigidbody* body = m_rigidbody.get();
    if (!m_bMoving || m_curtDirection == DIR::NONE || !body) return;
    const Vector3 unit = GroundVector(m_curtDirection);
    const Vector3 probe = body->position() + unit * (m_moveSpeed * Time::fixedDeltaTime());
    // Overrides of CanMove can refuse as well, and a refusal ends the movement until Move is
    // called again.
    if (!CanMove(probe)) {
        StopMove();
        return;
    }
    // Only the difference to the current velocity is added, so the speed does not build up over
    // the steps.
    body->AddVelocityChange(unit * m_moveSpeed - body->velocity());
}

bool Move4Direction::CanMove(const Vector3& posWorld) {
    m_bBlocked = false;
    const IObject* owner = m_owner.get();
    const IBlockMap* blockMap = m_blockMap.get();
    if (!owner || !blockMap) return true;
    const Vector2 cell = owner->posGrid();
    // Tests the front of the body, not its centre: going towards +x with a probe at 2.6 and a
    // radius of 0.45, the point is 3.05, already in cell 3.
    const Vector3 edge = posWorld + GroundVector(m_curtDirection) * FootprintRadius(*owner);
    if (!blockMap->IsPosBlocked(edge)) return true;
    // Standing in a blocked cell (on a bomb just laid) one may always walk out into a free neighbour.
    const Vector2 next = Direction::GetNearbyPos(cell, m_curtDirection, 1);
    if (blockMap->IsGridBlocked(cell) && !blockMap->IsGridBlocked(next)) return true;
    m_bBlocked = true;
    return false;
}

void Move4Direction::Rotate(DIR dir) {
    if (!m_bEnableRotate) return;
    m_curtDirection = dir;
    m_tmBeginRotate = Time::time();
    m_bRotating = true;
    // Starting from the present rotation lets a new turn take over smoothly from an unfinished
    // one.
    m_rotStart = CurrentRotation();
    Vector3 facing = GroundVector(dir);
    if (facing == Vector3::zero) facing = transform().forward();
    m_rotEnd = Quaternion::LookRotation(facing, Vector3::up);
    if (m_turnBackTime <= 0.01f) {
        ApplyRotation(m_rotEnd);
        m_bRotating = false;  // else a later, longer turn time would replay this turn from its start
    }
}

void Move4Direction::TurnStep() {
    if (!m_bEnableRotate || !m_bRotating || m_turnBackTime < 0.01f) return;
    // The share of the turn time gone by: 0.05 s into a 0.2 s turn is 0.25. The start rotation
    // stays fixed, so the blend does not depend on the step rate.
    const float t = static_cast<float>((Time::time() - m_tmBeginRotate) / m_turnBackTime);
    if (t >= 1.0f) {
        ApplyRotation(m_rotEnd);
        m_bRotating = false;
    } else {
        ApplyRotation(Quaternion::Lerp(m_rotStart, m_rotEnd, t));
    }
}

Quaternion Move4Direction::CurrentRotation() const {
    const Rigidbody* body = m_rigidbody.get();
    return body ? body->rotation() : transform().rotation();
}

void Move4Direction::ApplyRotation(const Quaternion& q) {
    if (Rigidbody* body = m_rigidbody.get())
        body->setRotation(q);
    else
        transform().setRotation(q);
}

BG_REGISTER_COMPONENT(Move4Direction, AbstractMove, BG_FIELD(m_turnBackTime), BG_FIELD(m_bEnableRotate))

}  // namespace bg
