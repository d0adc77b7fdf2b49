#include "move/Move360Free.h"

#include "engine/Time.h"

namespace bg {

void Move360Free::Awake() {
    m_rigidbody = GetComponent<Rigidbody>();
}

void Move360Free::Move(DIR dir) {
    Move(Direction::GetDIRVector(dir));
}

void Move360Free::Move(const Vector2& dir) {
    Rigidbody* body = m_rigidbody.get();
    if (!body || dir == Vector2::zero) return;
    m_bMoving = true;
    m_direction = Vector3(dir.x, 0, dir.y);
    body->setRotation(Quaternion::LookRotation(m_direction, Vector3::up));
}

void Move360Free::StopMove() {
    m_bMoving = false;
    if (Rigidbody* body = m_rigidbody.get()) {
        body->setVelocity(Vector3::zero);
        body->setAngularVelocity(Vector3::zero);
    }
}

void Move360Free::FixedUpdate() {
    Rigidbody* body = m_rigidbody.get();
    if (!m_bMoving || !body) return;
    Vector3 dir;
    if (!CanMove(m_direction, dir)) {
        StopMove();
        return;
    }
    body->AddVelocityChange(dir * m_moveSpeed - body->velocity());
}

bool Move360Free::CanMove(const Vector3& vDirection, Vector3& vDirectionOut) {
    m_bBlocked = false;
    const Vector3 u = vDirection.normalized();
    vDirectionOut = u;
    const IObject* owner = m_owner.get();
    const IBlockMap* blockMap = m_blockMap.get();
    const Rigidbody* body = m_rigidbody.get();
    if (!owner || !blockMap || !body) return true;

    const Vector3 p = body->position();
    const float reach = FootprintRadius(*owner) + m_moveSpeed * Time::fixedDeltaTime();
    if (!blockMap->IsPosBlocked(p + u * reach)) return true;
    if (blockMap->IsPosBlocked(p) && interfaceWorld2Grid) {
        const Vector2 here = interfaceWorld2Grid(p);
        const Vector2 ahead = interfaceWorld2Grid(p + u * reach);
        if (here.x == ahead.x && here.y == ahead.y) return true;
    }
    vDirectionOut = Vector3(u.x, 0, 0).normalized();
    if (!blockMap->IsPosBlocked(p + vDirectionOut * reach)) return true;
    vDirectionOut = Vector3(0, 0, u.z).normalized();
    if (blockMap->IsPosBlocked(p + vDirectionOut * reach)) {
        m_bBlocked = true;
        return false;
    }
    return true;
}

BG_REGISTER_COMPONENT(Move360Free, AbstractMove)

}  // namespace bg
