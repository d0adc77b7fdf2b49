#pragma once
#include "move/IBlockMap.h"
#include "move/IRole.h"
#include "move/Move4Direction.h"

namespace bg {

// Four-direction movement of the map editor's role: it may go anywhere on the map, whatever the map
// holds, but not beyond its edge. It serves as its own block map.
class EditorRoleMove : public Move4Direction, public IBlockMap {
    BG_COMPONENT(EditorRoleMove)
public:
    // Blocked only outside the map view's current size; nothing is, while there is no map view.
    bool IsGridBlocked(const Vector2& posGrid) const override;
    bool IsPosBlocked(const Vector3& posWorld) const override;

protected:
    void Awake() override;

    InterfaceRef<IRole> m_role;
};

}  // namespace bg
