/*
 * Makes live roles from templates. CreateRole checks its input, has Instantiate copy the kind's
 * template under the bound parent, sets position, identifier and team, and then hands the role to
 * the registry, which reads those values to file it. Instantiate takes the path from a table built
 * in the constructor and keeps each loaded template for the next role of that kind. Bind has to
 * run first, because the parent and the wall-destroying callback given to new roles come from it.
 */
#include "world/RoleFactory.h"

#include <fmt/format.h>

#include "engine/DeviceScope.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "move/MapUtility.h"
#include "world/BomberMan.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

RoleFactory& RoleFactory::Instance() {
    return DeviceScope::Instance<RoleFactory>([] { return new RoleFactory(); });
}

RoleFactory::RoleFactory() {
    using R = ROLE_TYPE;
    // A kind missing from this table cannot be made here: GetTemplatePath gives an empty path for
    // it and CreateRole ends with null. A new ROLE_TYPE therefore needs its own entry.
    m_dictTemplatePath = {
        {R::Bomb, "Prefab/Bomb"},
        {R::Balloon, "Prefab/Balloon"},
        {R::Tiger, "Prefab/Tiger"},
        {R::Leopard, "Prefab/Leopard"},
        {R::Ghost, "Prefab/Ghost"},
        {R::Coin, "Prefab/Coin"},
        {R::Bomber_Normal, "Prefab/BomberNormal"},
        {R::Bomber_Normal2, "Prefab/BomberNormal2"},
        {R::Bomber_Normal3, "Prefab/BomberNormal3"},
        {R::Bomber_Explode, "Prefab/BomberExplode"},
        {R::Bomber_Explode2, "Prefab/BomberExplode2"},
        {R::Bomber_Explode3, "Prefab/BomberExplode3"},
        {R::Bomber_Target, "Prefab/BomberThrowTarget"},
        {R::Bomber_Target2, "Prefab/BomberThrowTarget2"},
        {R::Bomber_Target5, "Prefab/BomberThrowTarget5"},
        {R::Bomber_Throw3, "Prefab/BomberThrow3"},
        {R::Bomber_Throw3B, "Prefab/BomberThrow3B"},
        {R::Bomber_Throw3X, "Prefab/BomberThrow3X"},
        {R::Bomber_Throw1, "Prefab/BomberThrow1"},
        {R::Bomber_Throw1B, "Prefab/BomberThrow1B"},
        {R::Bomber_Throw1X, "Prefab/BomberThrow1X"},
        {R::Bomber_Sly, "Prefab/BomberSly"},
        {R::Bomber_Sudden, "Prefab/BomberSudden"},
        {R::Bomber_Sudden2, "Prefab/BomberSudden2"},
        {R::Invisible_Balloon, "Prefab/InvisibleBalloon"},
        {R::Invisible_Tiger, "Prefab/InvisibleTiger"},
        {R::Invisible_Leopard, "Prefab/InvisibleLeopard"},
        {R::Invisible_Ghost, "Prefab/InvisibleGhost"},
        {R::Invisible_Coin, "Prefab/InvisibleCoin"},
        {R::Invisible_BomberNormal, "Prefab/InvisibleBomberNormal"},
        {R::Invisible_BomberExplode, "Prefab/InvisibleBomberExplode"},
        {R::Invisible_BomberTarget, "Prefab/InvisibleBomberThrowTarget"},
        {R::Invisible_BomberThrow1, "Prefab/InvisibleBomberThrow1"},
        {R::Invisible_BomberThrow3, "Prefab/InvisibleBomberThrow3"},
        {R::Machine_Explode, "Prefab/MachineExplode"},
        {R::Machine_Ray_Explode, "Prefab/MachineRayExplode"},
        {R::Machine_Ray_Explode_R1, "Prefab/MachineRayExplodeRot1"},
        {R::Machine_Ray_Explode_R2, "Prefab/MachineRayExplodeRot2"},
        {R::Machine_Ray_Explode_RR, "Prefab/MachineRayExplodeRotR"},
        {R::Machine_Extend_Fire, "Prefab/MachineExtendFire"},
        {R::Machine_Turn_Fire, "Prefab/MachineTurnFire"},
        {R::Machine_Rebound_Fire, "Prefab/MachineReboundFire"},
        {R::Maker_BomberNormal, "Prefab/MakerBomberNormal"},
        {R::Maker_BomberExplode, "Prefab/MakerBomberExplode"},
        {R::Maker_BomberTarget, "Prefab/MakerBomberTarget"},
        {R::Maker_BomberThrow1, "Prefab/MakerBomberThrow1"},
        {R::Maker_BomberThrow3, "Prefab/MakerBomberThrow3"},
        {R::Maker_BomberSudden, "Prefab/MakerBomberSudden"},
        {R::Maker_Random, "Prefab/MakerRandom"},
        {R::Editor_Role, "Prefab/EditorRole"},
    };
}

// A later call replaces both values for the roles made after it and does not move those already
// made.
void RoleFactory::Bind(SceneObject* parent, Bomb::DestroyMapItem onDestroyMapItem) {
    m_parent = parent;
    m_onDestroyMapItem = std::move(onDestroyMapItem);
}

std::string RoleFactory::GetTemplatePath(ROLE_TYPE roleType) const {
    auto it = m_dictTemplatePath.find(roleType);
    return it == m_dictTemplatePath.end() ? std::string() : it->second;
}

SceneObject* RoleFactory::Instantiate(ROLE_TYPE roleType, Transform* parent) {
    auto it = m_dictTemplate.find(roleType);
    if (it == m_dictTemplate.end()) {
        const std::string path = GetTemplatePath(roleType);
        if (path.empty()) return nullptr;
        auto tmpl = Resources::LoadTemplate(path);
        // A failed load is not stored, so the next request for this kind tries to load it again.
        if (!tmpl) return nullptr;
        it = m_dictTemplate.emplace(roleType, std::move(tmpl)).first;
    }
    // The prefix is needed: inside the class the plain name finds this member function, which
    // hides the free function of the same name.
    return bg::Instantiate(*it->second, parent);
}

Role* RoleFactory::CreateRole(ROLE_TYPE roleType, const std::string& guid, const Vector2& posGrid, TEAM team,
                              bool isEnemy) {
    if (guid.empty()) {
        Log::Error("EnemyFactory.CreateEnemy error: guid is null.");
        return nullptr;
    }
    // The parent is held weakly and fetched on each call, so a controller object destroyed since
    // Bind reads as null and creation stops before a template is copied.
    SceneObject* parent = m_parent.get();
    if (!parent) return nullptr;
    SceneObject* go = Instantiate(roleType, &parent->transform());
    if (!go) return nullptr;
    auto* role = go->GetComponent<Role>();
    if (!role) {
        // Not a role after all: nothing of it is left behind.
        Log::Error("RoleFactory.CreateRole error: the template of {0} has no role.", roleType);
        // Destroyed at once rather than later, so the useless copy is already gone from under the
        // parent when the caller gets null.
        Engine::Instance().DestroyImmediate(go);
        return nullptr;
    }
    // operator[] starts a kind's count at 0 and the increment comes after the read: the first two
    // enemies from a template named "Ghost" become "Ghost_0" and "Ghost_1", while other kinds
    // count separately.
    if (isEnemy) go->setName(fmt::format("{0}_{1}", go->name(), m_dictEnemyCount[roleType]++));
    // Position, identifier and team must be set before AddRole. It refuses an empty guid, and
    // files bombs and makers by their cell and other roles by their team.
    role->SetPosition(MapUtility::Grid2World(posGrid));
    role->setGuid(guid);
    role->setTeam(team);
    RoleMgr::Instance().AddRole(role);
    // The map view is optional: without a MapLayer the role is still created and registered.
    if (role->isBlockObject())
        if (MapLayer* map = MapLayer::Instance()) map->AddBlockObject(posGrid, role);
    // The callback is handed over at creation, so a role made under an earlier Bind is not rewired
    // by a later one.
    if (auto* bomber = dynamic_cast<BomberMan*>(role))
        bomber->onDestroyMapItem = m_onDestroyMapItem;
    else if (auto* bomb = dynamic_cast<Bomb*>(role))
        bomb->Init("", 1, m_onDestroyMapItem);
    return role;
}

}  // namespace bg
