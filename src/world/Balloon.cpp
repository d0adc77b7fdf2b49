/*
 * Adjusts the common role for balloons and beasts: an animator is looked up among the children if
 * none is set, coins lose their rotation, and some role types ignore walls.
 */
#include "world/Balloon.h"

#include "core/AppConst.h"
#include "move/Move4Direction.h"

namespace bg {

void Balloon::Awake() {
    Role::Awake();
    // The model, with its animation, may sit on a child that bobs.
    if (!m_animator) {
        m_animator = gameObject().GetComponentInChildren<Animator>(true);
        if (Animator* animator = m_animator.get()) animator->SetBool(PARAM_ALIVE, true);
    }
    if (m_roleType == ROLE_TYPE::Coin) {
        // The cast skips roles that have no mover or another kind of mover.
        if (auto* move = dynamic_cast<Move4Direction*>(m_move.get())) move->EnableRotate(false);
    }
}

int32_t Balloon::BlockIgnoreFlag() const {
    switch (m_roleType) {
        case ROLE_TYPE::Ghost:
        case ROLE_TYPE::Coin:
        case ROLE_TYPE::Invisible_Ghost:
        case ROLE_TYPE::Invisible_Coin:
            // Adds to the base flags, so whatever Role ignores stays ignored.
            return Role::BlockIgnoreFlag() | AppConst::IGNORE_WALL;
        default:
            return Role::BlockIgnoreFlag();
    }
}

BG_REGISTER_COMPONENT(Balloon, Role)

}  // namespace bg
