#pragma once
#include "move/IRole.h"
#include "move/Move4Direction.h"

namespace bg {

// Four-direction movement of a computer-steered role, blocked by the role's own block map and only
// while the role lives.
class NormalMove : public Move4Direction {
    BG_COMPONENT(NormalMove)
protected:
    void Awake() override;
    bool CanMove(const Vector3& posWorld) override;

    InterfaceRef<IRole> m_role;
};

}  // namespace bg
