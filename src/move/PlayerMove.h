#pragma once
#include "move/IRole.h"
#include "move/Move360Free.h"

namespace bg {

// Stick movement of a player's bomber, blocked by the role's own block map with sliding along walls,
// and only while the role lives.
class PlayerMove : public Move360Free {
    BG_COMPONENT(PlayerMove)
protected:
    void Awake() override;
    bool CanMove(const Vector3& vDirection, Vector3& vDirectionOut) override;

    InterfaceRef<IRole> m_role;
};

}  // namespace bg
