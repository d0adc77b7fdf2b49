/*
 * Takes owner and block map from the one role component, and checks that role's life before each
 * step.
 */
#include "move/NormalMove.h"

namespace bg {

void NormalMove::Awake() {
    Move4Direction::Awake();
    IRole* role = GetComponent<IRole>();
    m_role = role;
    m_owner = dynamic_cast<IObject*>(role);
    m_blockMap = dynamic_cast<IBlockMap*>(role);
}

bool NormalMove::CanMove(const Vector3& posWorld) {
    const IRole* role = m_role.get();
    // A refusal here makes MoveStep stop the body.
    if (!role || !role->isAlive()) return false;
    return Move4Direction::CanMove(posWorld);
}

BG_REGISTER_COMPONENT(NormalMove, Move4Direction)

}  // namespace bg
