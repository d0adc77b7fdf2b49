#pragma once
// The host's registry of the players (by identifier and by connection) and their team records.
#include <cstdint>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "map/MapEnums.h"
#include "net/MsgRecords.h"

namespace bg {

struct SPlayerInfo {
    std::string guidPlayer;  // also its role's identifier
    int32_t connectionId = -1;
    std::string userName;
};

struct STeamInfo {
    std::string guid;
    TEAM team = TEAM::NONE;
    ROLE_TYPE roleType = ROLE_TYPE::NONE;
    COLOR_TYPE color = COLOR_TYPE::COLOR_1;
};

class SPlayerInfoMgr {
public:
    static SPlayerInfoMgr& Instance();
    SPlayerInfoMgr(const SPlayerInfoMgr&) = delete;
    SPlayerInfoMgr& operator=(const SPlayerInfoMgr&) = delete;

    // The first player registered after a clear.
    std::string hostPlayerId;

    void AddPlayerInfo(const SPlayerInfo& info);
    // Also forgets the player's team record.
    void DelPlayerInfo(const SPlayerInfo& info);
    void UpdateTeamInfo(const STeamInfo& info);
    // The player now speaks through another connection (its name may change with it); its place in
    // the order of players and its team record stay. False when it is unknown or the connection is
    // another player's.
    bool ChangeConnection(const std::string& guid, int32_t connId, const std::string& userName);
    bool GetPlayerInfo(const std::string& guid, SPlayerInfo& info) const;
    bool GetPlayerInfo(int32_t connId, SPlayerInfo& info) const;
    bool GetTeamInfo(const std::string& guid, STeamInfo& info) const;
    std::vector<SPlayerInfo> AllPlayerInfo() const;
    std::vector<STeamInfo> GetTeamPlayerInfoList(TEAM team) const;
    int GetPlayerAmount() const { return static_cast<int>(m_dictGuidPlayerInfo.size()); }
    // Whether the connection is the host player's.
    bool IsHostConnection(int32_t connId) const;
    void ClearAll();

private:
    SPlayerInfoMgr() = default;

    tsl::ordered_map<std::string, SPlayerInfo> m_dictGuidPlayerInfo;
    tsl::ordered_map<int32_t, SPlayerInfo> m_dictConnPlayerInfo;
    tsl::ordered_map<std::string, STeamInfo> m_dictTeamInfo;
};

}  // namespace bg
