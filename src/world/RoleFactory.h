#pragma once
// Turns a role kind, an identifier, a cell and a team into a live role: a copy of the kind's
// template (loaded once per kind) at the cell's centre, registered with the role registry (and, for
// obstacles, with the map view), its bombs wired to ask for walls to be destroyed.
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/math/Vector2.h"
#include "map/MapEnums.h"
#include "world/Bomb.h"
#include "world/Role.h"

namespace bg {

class RoleFactory {
public:
    static RoleFactory& Instance();
    RoleFactory(const RoleFactory&) = delete;
    RoleFactory& operator=(const RoleFactory&) = delete;

    // The game controller binds itself: roles are made under its object, and bombers and bombs
    // ask it to destroy walls. Until then, and once its object is gone, nothing is created.
    void Bind(SceneObject* parent, Bomb::DestroyMapItem onDestroyMapItem);

    // None for an empty guid (with an error line), without the game controller, for a kind
    // without a template and for a template without a role. Enemies are named after their
    // template and the number of that kind made before ("Ghost_0", "Ghost_1"...).
    Role* CreateRole(ROLE_TYPE roleType, const std::string& guid, const Vector2& posGrid, TEAM team,
                     bool isEnemy);

    // Empty for a kind without a template.
    std::string GetTemplatePath(ROLE_TYPE roleType) const;

private:
    RoleFactory();
    // A copy of the kind's template under the controller's object; none without a template.
    SceneObject* Instantiate(ROLE_TYPE roleType, Transform* parent);

    tsl::ordered_map<ROLE_TYPE, std::string> m_dictTemplatePath;
    tsl::ordered_map<ROLE_TYPE, std::shared_ptr<const Template>> m_dictTemplate;
    tsl::ordered_map<ROLE_TYPE, int> m_dictEnemyCount;
    Ref<SceneObject> m_parent;
    Bomb::DestroyMapItem m_onDestroyMapItem;
};

}  // namespace bg
