/*
 * Passes a role's movement calls to the component that Awake stored in m_move. The calls read
 * m_move afresh, so a subclass may swap the component, as Role::MakePlayer does, and the next call
 * reaches the new one.
 */
#include "world/Role3D.h"

#include "ai/findpath/AutoFindPath.h"
#include "move/MapUtility.h"

namespace bg {

void Role3D::Awake() {
    m_move = GetComponent<AbstractMove>();
    m_findPath = GetComponent<AutoFindPath>();
}

bool Role3D::isMoving() const {
    const AbstractMove* move = m_move.get();
    return move && move->isMoving();
}

DIR Role3D::dir4() const {
    // Reduces the free direction vector to one of four directions, seen from the origin.
    return Direction::GetDir4(Vector2::zero, direction());
}

float Role3D::moveSpeed() const {
    const AbstractMove* move = m_move.get();
    return move ? move->moveSpeed() : 0.0f;
}

void Role3D::setMoveSpeed(float speed) {
    if (AbstractMove* move = m_move.get()) move->setMoveSpeed(speed);
}

Vector2 Role3D::direction() const {
    const AbstractMove* move = m_move.get();
    return move ? move->direction() : Vector2::zero;
}

bool Role3D::isBlocked() const {
    const AbstractMove* move = m_move.get();
    return !move || move->isBlocked();
}

void Role3D::Move(DIR dir) {
    if (AbstractMove* move = m_move.get(); move && m_bAlive) move->Move(dir);
}

void Role3D::Move(const Vector2& dir) {
    if (AbstractMove* move = m_move.get(); move && m_bAlive) move->Move(dir);
}

void Role3D::StopMove() {
    // Unlike Move, this does not ask whether the role is alive, so a dead role can still be
    // halted.
    if (AbstractMove* move = m_move.get()) move->StopMove();
}

Vector2 Role3D::posGrid() const {
    return MapUtility::World2Grid(transform().position(), Vector2::zero);
}

bool Role3D::IsPosBlocked(const Vector3& posWorld) const {
    // IsGridBlocked comes from the subclass, so in Role the pass items count here too.
    return IsGridBlocked(MapUtility::World2Grid(posWorld, Vector2::zero));
}

BG_REGISTER_ABSTRACT_COMPONENT(Role3D, Component)

}  // namespace bg
