/*
 * Keeps one main table of roles by identifier and several indexes derived from it: bombs and
 * makers by cell, other roles by team. AddRole fills the indexes that suit the role's type, and
 * Unindex takes a role out of them again when it is deleted or its identifier is reused. The
 * tables hold weak references, so queries filter out roles whose objects are gone. The cell marks
 * shadow the bomb index and must change together with it, since GetBombByPos trusts a negative
 * answer from them.
 */
#include "world/RoleMgr.h"

#include "engine/DeviceScope.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "world/Bomb_Fly.h"
#include "world/GlobalData.h"
#include "world/MachineExplode.h"

namespace bg {

namespace {

// Copies the live entries into a list of plain pointers. The list is a snapshot: later changes to
// the table do not show in it, and it does not keep the roles alive.
template <typename T, typename Dict>
std::vector<T*> Live(const Dict& dict) {
    std::vector<T*> out;
    out.reserve(dict.size());
    for (const auto& [key, ref] : dict)
        if (T* live = ref.get()) out.push_back(live);
    return out;
}

// Bombs lying on the map: neither machines nor thrown bombs.
bool IsLyingBomb(const Role& role) {
    return dynamic_cast<const Bomb*>(&role) && !dynamic_cast<const MachineExplode*>(&role) &&
           !dynamic_cast<const Bomb_Fly*>(&role);
}

// Every bomb kind but the machines stays out of the teams.
bool IsTeamRole(const Role& role) {
    return !dynamic_cast<const Bomb*>(&role) || dynamic_cast<const MachineExplode*>(&role);
}

// Removes the cell's entry only when it is this role: another bomb laid on the same cell since
// keeps its place.
template <typename Dict>
bool EraseCellIf(Dict& dict, const Vector2& cell, const Role& role) {
    auto it = dict.find(cell);
    if (it == dict.end() || it->second.address() != &role) return false;
    dict.erase(it);
    return true;
}

}  // namespace

RoleMgr& RoleMgr::Instance() {
    return DeviceScope::Instance<RoleMgr>([] { return new RoleMgr(); });
}

void RoleMgr::AddRole(Role* role) {
    if (!role) return;
    const std::string& guid = role->guid();
    if (guid.empty()) {
        Log::Error("RoleMgr.AddRole guid is null!");
        return;
    }
    if (auto it = m_dictRole.find(guid); it != m_dictRole.end()) {
        Log::Error("RoleMgr.AddRole guid={0} already exist!", guid);
        // The old role must leave the indexes before its main entry is overwritten, or it would
        // still turn up in team and cell queries. Adding the same role twice skips this.
        if (const Role* old = it->second.get(); old && old != role) Unindex(*old);
    }
    m_dictRole.insert_or_assign(guid, Ref<Role>(role));
    // A thrown bomb gets no cell here, as it is not lying yet; UpdateBombPos files it later.
    if (auto* bomb = dynamic_cast<Bomb*>(role); bomb && IsLyingBomb(*role)) UpdateBombPos(bomb);
    if (auto* maker = dynamic_cast<MakerBomber*>(role))
        m_dictMakerBomber.insert_or_assign(role->posGrid(), Ref<MakerBomber>(maker));
    if (IsTeamRole(*role)) m_dictTeamRole[role->team()].insert_or_assign(guid, Ref<Role>(role));
}

Role* RoleMgr::GetRole(const std::string& idRole) const {
    auto it = m_dictRole.find(idRole);
    return it == m_dictRole.end() ? nullptr : it->second.get();
}

void RoleMgr::UpdateBombPos(Bomb* bomb) {
    if (!bomb) return;
    const Vector2 cell = bomb->posGrid();
    // The latest bomb on a cell takes the entry. When the earlier one is deleted, the address test
    // in EraseCellIf leaves the newcomer in place.
    m_dictBomb.insert_or_assign(cell, Ref<Bomb>(bomb));
    m_bombCells.Set(cell, true);
}

void RoleMgr::Unindex(const Role& role) {
    // Thrown bombs are included here, unlike in AddRole, because one that has landed may have been
    // filed by UpdateBombPos.
    if (dynamic_cast<const Bomb*>(&role) && !dynamic_cast<const MachineExplode*>(&role)) {
        const Vector2 cell = role.posGrid();
        // The mark is cleared only if the entry was really removed. If another bomb holds the
        // cell, clearing it would make GetBombByPos miss that bomb.
        if (EraseCellIf(m_dictBomb, cell, role)) m_bombCells.Set(cell, false);
    }
    if (dynamic_cast<const MakerBomber*>(&role)) EraseCellIf(m_dictMakerBomber, role.posGrid(), role);
    // Searches the tables of all teams instead of trusting role.team(), so an entry filed under a
    // former team is found too.
    for (auto team = m_dictTeamRole.begin(); team != m_dictTeamRole.end(); ++team) {
        // The map's iterator gives read-only access when dereferenced; value() is the way to a
        // table that can be changed.
        auto& roles = team.value();
        if (auto it = roles.find(role.guid()); it != roles.end() && it->second.address() == &role)
            roles.erase(it);
    }
}

void RoleMgr::DelRole(const std::string& idRole) {
    auto it = m_dictRole.find(idRole);
    if (it == m_dictRole.end()) return;
    // The pointer is taken before the erase, which invalidates the iterator.
    Role* role = it->second.get();
    m_dictRole.erase(it);
    if (!role) return;
    Unindex(*role);
    Engine::Instance().Destroy(&role->gameObject());
}

void RoleMgr::ClearAllRole() {
    // Walks a separate list, so the loop does not depend on the table staying unchanged while
    // objects are destroyed.
    for (Role* role : Live<Role>(m_dictRole))
        Engine::Instance().Destroy(&role->gameObject());
    m_dictRole.clear();
    m_dictBomb.clear();
    m_bombCells.Clear();
    m_dictTeamRole.clear();
    m_dictMakerBomber.clear();
}

Role* RoleMgr::GetHero() const {
    return GlobalData::HeroId.empty() ? nullptr : GetRole(GlobalData::HeroId);
}

std::vector<Role*> RoleMgr::AllRole() const {
    return Live<Role>(m_dictRole);
}

std::vector<Role*> RoleMgr::GetTeamRoleEnumrator(TEAM team) const {
    auto it = m_dictTeamRole.find(team);
    return it == m_dictTeamRole.end() ? std::vector<Role*>{} : Live<Role>(it->second);
}

// Counts live roles, not entries: three entries with one role destroyed give 2.
int RoleMgr::GetTeamRoleCount(TEAM team) const {
    return static_cast<int>(GetTeamRoleEnumrator(team).size());
}

int RoleMgr::GetTeamCanDieRoleCount(TEAM team) const {
    int count = 0;
    for (const Role* role : GetTeamRoleEnumrator(team))
        if (!role->isDeathless()) ++count;
    return count;
}

std::vector<MakerBomber*> RoleMgr::GetMakerBomberEnumrator() const {
    return Live<MakerBomber>(m_dictMakerBomber);
}

Bomb* RoleMgr::GetBombByPos(const Vector2& posGrid) const {
    // The usual case, asked for every blocked-cell query: no bomb there.
    if (m_dictBomb.empty() || !m_bombCells.MayHold(posGrid)) return nullptr;
    // A positive mark is only a hint; the lookup decides, and a bomb destroyed meanwhile still
    // gives null.
    auto it = m_dictBomb.find(posGrid);
    return it == m_dictBomb.end() ? nullptr : it->second.get();
}

}  // namespace bg
