/*
 * Keeps a sprite role's mover and its animation in step. Move starts both together, while StopMove
 * and FaceTo pick a still sprite through StaticAnimOf. OnDead clears m_bAlive, after which Move
 * has no effect.
 */
#include "world/Role2D.h"

#include "engine/SceneObject.h"

namespace bg {

void Role2D::Awake() {
    Actor2D::Awake();
    m_move = GetComponent<Move4Direction2D>();
}

const std::string& Role2D::StaticAnimOf(DIR dir) const {
    switch (dir) {
        case DIR::UP:
            return m_staticAnimUp;
        case DIR::RIGHT:
            return m_staticAnimRight;
        case DIR::LEFT:
            return m_staticAnimLeft;
        // DOWN and NONE share the default sprite, so a stopped role without a mover looks like one
        // facing down.
        default:
            return m_defaultAnim;
    }
}

void Role2D::Move(DIR direction) {
    Move4Direction2D* move = m_move.get();
    if (!m_bAlive || !move) return;
    move->Move(direction);
    switch (direction) {
        case DIR::UP:
            PlayAnim(m_moveUpAnim);
            break;
        case DIR::DOWN:
            PlayAnim(m_moveDownAnim);
            break;
        case DIR::LEFT:
            PlayAnim(m_moveLeftAnim);
            break;
        case DIR::RIGHT:
            PlayAnim(m_moveRightAnim);
            break;
        // DIR::NONE still reaches the mover but leaves the current animation running.
        default:
            break;
    }
}

void Role2D::StopMove() {
    Move4Direction2D* move = m_move.get();
    // The facing is read before the mover is told to stop, while it still holds the direction of
    // travel.
    SetStaticAnim(StaticAnimOf(move ? move->dir4() : DIR::NONE));
    if (move) move->StopMove();
}

void Role2D::FaceTo(const Vector3& posWorld) {
    const Vector3 pos = transform().position();
    SetStaticAnim(StaticAnimOf(Direction::GetDir4({pos.x, pos.y}, {posWorld.x, posWorld.y})));
}

void Role2D::OnDead() {
    m_bAlive = false;
    if (Move4Direction2D* move = m_move.get()) move->StopMove();
    PlayAnim(m_deadAnim);
}

BG_REGISTER_COMPONENT(Role2D, Actor2D, BG_FIELD(m_moveUpAnim), BG_FIELD(m_moveDownAnim),
                      BG_FIELD(m_moveLeftAnim), BG_FIELD(m_moveRightAnim), BG_FIELD(m_deadAnim),
                      BG_FIELD(m_staticAnimUp), BG_FIELD(m_staticAnimLeft), BG_FIELD(m_staticAnimRight))

}  // namespace bg
