/*
 * Links the free stick movement to the role component, which serves as owner and block map at
 * once.
 */
#include "move/PlayerMove.h"

namespace bg {

void PlayerMove::Awake() {
    Move360Free::Awake();
    IRole* role = GetComponent<IRole>();
    m_role = role;
    m_owner = dynamic_cast<IObject*>(role);
    m_blockMap = dynamic_cast<IBlockMap*>(role);
}

bool PlayerMove::CanMove(const Vector3& vDirection, Vector3& vDirectionOut) {
    const IRole* role = m_role.get();
    if (!role || !role->isAlive()) {
        // The out vector is set even on refusal, so the caller gets no stale direction.
        vDirectionOut = Vector3::zero;
        return false;
    }
    return Move360Free::CanMove(vDirection, vDirectionOut);
}

BG_REGISTER_COMPONENT(PlayerMove, Move360Free)

}  // namespace bg
