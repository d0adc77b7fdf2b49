#pragma once
// The registry of every role of the match on this device: by identifier, bombs by the cell they
// lie on, roles by team (bombs excepted), makers by cell. Entries are weak: a role destroyed by
// other means reads as absent.
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/Object.h"
#include "map/GridPos.h"
#include "map/MapEnums.h"
#include "world/Bomb.h"
#include "world/MakerBomber.h"
#include "world/Role.h"

namespace bg {

class RoleMgr {
public:
    static RoleMgr& Instance();
    RoleMgr(const RoleMgr&) = delete;
    RoleMgr& operator=(const RoleMgr&) = delete;

    // A role with an identifier already registered replaces the old one everywhere.
    void AddRole(Role* role);
    Role* GetRole(const std::string& idRole) const;
    template <typename T>
    T* GetRole(const std::string& idRole) const {
        return dynamic_cast<T*>(GetRole(idRole));
    }
    // Indexes a bomb under the cell it lies on now (a thrown bomb once it lands).
    void UpdateBombPos(Bomb* bomb);
    // Destroys the role's object and forgets it.
    void DelRole(const std::string& idRole);
    void ClearAllRole();

    // The local player's role.
    Role* GetHero() const;
    std::vector<Role*> AllRole() const;
    int GetTeamRoleCount(TEAM team) const;
    std::vector<Role*> GetTeamRoleEnumrator(TEAM team) const;
    // Roles of the team that fire can kill.
    int GetTeamCanDieRoleCount(TEAM team) const;
    std::vector<MakerBomber*> GetMakerBomberEnumrator() const;
    Bomb* GetBombByPos(const Vector2& posGrid) const;
    // The cells whose bomb GetBombByPos finds, each once.
    template <typename OnCell>
    void ForEachBombCell(OnCell&& onCell) const {
        for (const auto& [posGrid, bomb] : m_dictBomb)
            if (bomb) onCell(posGrid);
    }

private:
    RoleMgr() = default;
    // Drops the role from the cell and team indexes where it is the one registered.
    void Unindex(const Role& role);

    tsl::ordered_map<std::string, Ref<Role>> m_dictRole;
    GridDict<Ref<Bomb>> m_dictBomb;
    CellMarks m_bombCells;  // the cells m_dictBomb has
    tsl::ordered_map<TEAM, tsl::ordered_map<std::string, Ref<Role>>> m_dictTeamRole;
    GridDict<Ref<MakerBomber>> m_dictMakerBomber;
};

}  // namespace bg
