#pragma once
// The client's copy of the match's players and their team records, by player identifier.
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "map/MapEnums.h"
#include "net/MsgRecords.h"

namespace bg {

struct CPlayerInfo {
    std::string guidPlayer;
    std::string userName;
};

struct CTeamInfo {
    std::string guid;
    TEAM team = TEAM::NONE;
    ROLE_TYPE roleType = ROLE_TYPE::NONE;
    COLOR_TYPE color = COLOR_TYPE::COLOR_1;
};

class CPlayerInfoMgr {
public:
    static CPlayerInfoMgr& Instance();
    CPlayerInfoMgr(const CPlayerInfoMgr&) = delete;
    CPlayerInfoMgr& operator=(const CPlayerInfoMgr&) = delete;

    void AddPlayerInfo(const CPlayerInfo& info);
    // Also forgets the player's team record; an empty identifier is ignored.
    void DelPlayerInfo(const std::string& guid);
    void UpdateTeamInfo(const CTeamInfo& info);
    bool GetPlayerInfo(const std::string& guid, CPlayerInfo& info) const;
    bool GetTeamInfo(const std::string& guid, CTeamInfo& info) const;
    std::vector<CPlayerInfo> AllPlayerInfo() const;
    void ClearAll();

private:
    CPlayerInfoMgr() = default;

    tsl::ordered_map<std::string, CPlayerInfo> m_dictPlayerInfo;
    tsl::ordered_map<std::string, CTeamInfo> m_dictTeamInfo;
};

}  // namespace bg
