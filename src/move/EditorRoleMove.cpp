/*
 * Lets the editor's role move anywhere on the map by acting as the block map itself, refusing only
 * cells outside it.
 */
#include "move/EditorRoleMove.h"

#include "move/MapUtility.h"
#include "world/MapLayer.h"

namespace bg {

void EditorRoleMove::Awake() {
    Move4Direction::Awake();
    IRole* role = GetComponent<IRole>();
    m_role = role;
    // The cast gives null when the role is missing or is not an IObject.
    m_owner = dynamic_cast<IObject*>(role);
    m_blockMap = this;
}

bool EditorRoleMove::IsGridBlocked(const Vector2& posGrid) const {
    const MapLayer* map = MapLayer::Instance();
    return map && map->IsOutsideMap(posGrid);
}

bool EditorRoleMove::IsPosBlocked(const Vector3& posWorld) const {
    return IsGridBlocked(MapUtility::World2Grid(posWorld, Vector2::zero));
}

BG_REGISTER_COMPONENT(EditorRoleMove, Move4Direction)

}  // namespace bg
