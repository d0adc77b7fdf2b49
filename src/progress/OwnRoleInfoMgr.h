#pragma once
// Which bomber kinds the player may choose: some always, the others from a stage level on.
#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

#include "map/MapEnums.h"

namespace bg {

struct OwnRoleInfo {
    ROLE_TYPE roleType = ROLE_TYPE::NONE;
    bool bOwn = false;
};

class OwnRoleInfoMgr {
public:
    static OwnRoleInfoMgr& Instance();
    OwnRoleInfoMgr(const OwnRoleInfoMgr&) = delete;
    OwnRoleInfoMgr& operator=(const OwnRoleInfoMgr&) = delete;

    // The kinds always owned, then the unlockable ones in level order, owned once the highest stage
    // reached is at least their level.
    std::vector<OwnRoleInfo> GetOwnRoleInfo() const;
    // The level that unlocks the kind; 0 for a kind not in the table.
    int32_t GetOwnRoleLevel(ROLE_TYPE roleType) const;

private:
    OwnRoleInfoMgr();

    std::vector<ROLE_TYPE> m_listBaseOwn;
    tsl::ordered_map<ROLE_TYPE, int32_t> m_dictOwnLevel;
};

}  // namespace bg
