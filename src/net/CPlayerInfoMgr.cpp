/*
 * Keeps player and team records in two maps keyed by guid, and hands out copies. Players are added
 * once and never overwritten here, while team records are replaced by each update.
 */
#include "net/CPlayerInfoMgr.h"

#include "engine/DeviceScope.h"
#include "engine/Log.h"

namespace bg {

CPlayerInfoMgr& CPlayerInfoMgr::Instance() {
    return DeviceScope::Instance<CPlayerInfoMgr>([] { return new CPlayerInfoMgr(); });
}

void CPlayerInfoMgr::AddPlayerInfo(const CPlayerInfo& info) {
    // The first record wins; a second one with the same guid is logged and dropped.
    if (m_dictPlayerInfo.contains(info.guidPlayer)) {
        Log::Error("CPlayerInfoMgr.AddPlayerInfo error: CPlayerInfo already exist!");
        return;
    }
    m_dictPlayerInfo[info.guidPlayer] = info;
}

void CPlayerInfoMgr::DelPlayerInfo(const std::string& guid) {
    if (guid.empty()) return;
    m_dictPlayerInfo.erase(guid);
    // The same guid is removed from both maps, so a team record stored under it goes too.
    m_dictTeamInfo.erase(guid);
}

void CPlayerInfoMgr::UpdateTeamInfo(const CTeamInfo& info) {
    m_dictTeamInfo[info.guid] = info;
}

bool CPlayerInfoMgr::GetPlayerInfo(const std::string& guid, CPlayerInfo& info) const {
    auto it = m_dictPlayerInfo.find(guid);
    // On a miss the caller's info is left untouched, so the return value must be checked first.
    if (it == m_dictPlayerInfo.end()) return false;
    info = it->second;
    return true;
}

bool CPlayerInfoMgr::GetTeamInfo(const std::string& guid, CTeamInfo& info) const {
    auto it = m_dictTeamInfo.find(guid);
    if (it == m_dictTeamInfo.end()) return false;
    info = it->second;
    return true;
}

std::vector<CPlayerInfo> CPlayerInfoMgr::AllPlayerInfo() const {
    std::vector<CPlayerInfo> list;
    for (const auto& [guid, info] : m_dictPlayerInfo)
        list.push_back(info);
    return list;
}

void CPlayerInfoMgr::ClearAll() {
    m_dictPlayerInfo.clear();
    m_dictTeamInfo.clear();
}

}  // namespace bg
