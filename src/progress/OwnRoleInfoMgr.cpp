/*
 * Lists the bomber kinds with their ownership, worked out anew from the highest stage in
 * UserDataMgr on each call, so no unlocked state is kept here.
 */
#include "progress/OwnRoleInfoMgr.h"

#include "engine/DeviceScope.h"
#include "progress/UserDataMgr.h"

namespace bg {

OwnRoleInfoMgr& OwnRoleInfoMgr::Instance() {
    return DeviceScope::Instance<OwnRoleInfoMgr>([] { return new OwnRoleInfoMgr(); });
}

// The map keeps insertion order, and GetOwnRoleInfo returns the kinds in it, so new entries belong
// in ascending level order.
OwnRoleInfoMgr::OwnRoleInfoMgr()
    : m_listBaseOwn{ROLE_TYPE::Bomber_Normal},
      m_dictOwnLevel{{ROLE_TYPE::Bomber_Normal2, 5},
                     {ROLE_TYPE::Bomber_Normal3, 10},
                     {ROLE_TYPE::Bomber_Throw1, 20},
                     {ROLE_TYPE::Bomber_Throw1B, 30}} {}

std::vector<OwnRoleInfo> OwnRoleInfoMgr::GetOwnRoleInfo() const {
    const int maxStage = UserDataMgr::Instance().maxStageReached();
    std::vector<OwnRoleInfo> infos;
    infos.reserve(m_listBaseOwn.size() + m_dictOwnLevel.size());
    for (ROLE_TYPE roleType : m_listBaseOwn)
        infos.push_back({roleType, true});
    // With 10 as the highest stage, the kinds of level 5 and 10 are owned, those of 20 and 30 are
    // not.
    for (const auto& [roleType, level] : m_dictOwnLevel)
        infos.push_back({roleType, maxStage >= level});
    return infos;
}

// Kinds that are always owned are not in the map and give 0 too.
int32_t OwnRoleInfoMgr::GetOwnRoleLevel(ROLE_TYPE roleType) const {
    auto it = m_dictOwnLevel.find(roleType);
    return it == m_dictOwnLevel.end() ? 0 : it->second;
}

}  // namespace bg
