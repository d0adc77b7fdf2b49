/*
 * Shifts the object's transform itself by speed and frame time, with no body involved; Move sets
 * the direction and Update applies it until StopMove.
 */
#include "move/Move4Direction2D.h"

#include "engine/Time.h"

namespace bg {

void Move4Direction2D::Move(DIR dir) {
    if (dir == DIR::NONE) return;
    m_curtDirection = dir;
    m_bMoving = true;
}

void Move4Direction2D::Move(const Vector2& dir) {
    Move(Direction::GetDir4(Vector2::zero, dir));
}

void Move4Direction2D::Update() {
    // A nearly stopped game clock skips the frame altogether.
    if (Time::timeScale() < 0.01f || !m_bMoving || m_curtDirection == DIR::NONE) return;
    const Vector3 ground = GroundVector(m_curtDirection);
    const Vector3 flat(ground.x, ground.z, 0);  // the ground's forward is the sprite plane's up
    Vector3 pos;
    // The position set is the one CanMove hands back, so an override can correct it.
    if (CanMove(transform().position() + flat * (m_moveSpeed * Time::deltaTime()), pos))
        transform().setPosition(pos);
}

bool Move4Direction2D::CanMove(const Vector3& posWorld, Vector3& posRet) {
    posRet = posWorld;
    return true;
}

BG_REGISTER_COMPONENT(Move4Direction2D, AbstractMove)

}  // namespace bg
