/*
 * Keeps the host's player records in two tables, one by identifier and one by connection, with
 * team records in a third. The first two hold separate copies of the same record, so
 * AddPlayerInfo, DelPlayerInfo and ChangeConnection each update both to keep them in step. The
 * getters hand out copies, so changing a result changes nothing here.
 */
#include "server/SPlayerInfoMgr.h"

#include "engine/DeviceScope.h"
#include "engine/Log.h"

namespace bg {

SPlayerInfoMgr& SPlayerInfoMgr::Instance() {
    return DeviceScope::Instance<SPlayerInfoMgr>([] { return new SPlayerInfoMgr(); });
}

void SPlayerInfoMgr::AddPlayerInfo(const SPlayerInfo& info) {
    // Either key being taken refuses the whole record; writing only one table would leave the two
    // disagreeing.
    if (m_dictGuidPlayerInfo.contains(info.guidPlayer) || m_dictConnPlayerInfo.contains(info.connectionId)) {
        Log::Error("SPlayerInfoMgr.AddPlayerInfo error: SPlayerInfo already exist!");
        return;
    }
    m_dictGuidPlayerInfo[info.guidPlayer] = info;
    m_dictConnPlayerInfo[info.connectionId] = info;
}

// Erases by both keys of the record passed in, so it must carry the current connection. A copy
// taken before ChangeConnection would leave the new connection's entry behind.
void SPlayerInfoMgr::DelPlayerInfo(const SPlayerInfo& info) {
    m_dictGuidPlayerInfo.erase(info.guidPlayer);
    m_dictConnPlayerInfo.erase(info.connectionId);
    m_dictTeamInfo.erase(info.guidPlayer);
}

bool SPlayerInfoMgr::ChangeConnection(const std::string& guid, int32_t connId, const std::string& userName) {
    auto it = m_dictGuidPlayerInfo.find(guid);
    // A connection that is already in use is refused even when it is this player's own current
    // one.
    if (it == m_dictGuidPlayerInfo.end() || m_dictConnPlayerInfo.contains(connId)) return false;
    // The old key must be erased before the next line overwrites it.
    m_dictConnPlayerInfo.erase(it->second.connectionId);
    // Iterators of tsl::ordered_map give read-only access through ->, so changes go through
    // value(). Editing in place keeps the player's position.
    it.value().connectionId = connId;
    it.value().userName = userName;
    m_dictConnPlayerInfo[connId] = it->second;
    return true;
}

// Adds or replaces, without asking whether the player is registered.
void SPlayerInfoMgr::UpdateTeamInfo(const STeamInfo& info) {
    m_dictTeamInfo[info.guid] = info;
}

// On failure info is left as the caller passed it; the other two getters do the same.
bool SPlayerInfoMgr::GetPlayerInfo(const std::string& guid, SPlayerInfo& info) const {
    auto it = m_dictGuidPlayerInfo.find(guid);
    if (it == m_dictGuidPlayerInfo.end()) return false;
    info = it->second;
    return true;
}

bool SPlayerInfoMgr::GetPlayerInfo(int32_t connId, SPlayerInfo& info) const {
    auto it = m_dictConnPlayerInfo.find(connId);
    if (it == m_dictConnPlayerInfo.end()) return false;
    info = it->second;
    return true;
}

bool SPlayerInfoMgr::GetTeamInfo(const std::string& guid, STeamInfo& info) const {
    auto it = m_dictTeamInfo.find(guid);
    if (it == m_dictTeamInfo.end()) return false;
    info = it->second;
    return true;
}

// The list follows the order of registration, which the ordered table preserves when others leave.
std::vector<SPlayerInfo> SPlayerInfoMgr::AllPlayerInfo() const {
    std::vector<SPlayerInfo> list;
    for (const auto& [guid, info] : m_dictGuidPlayerInfo)
        list.push_back(info);
    return list;
}

std::vector<STeamInfo> SPlayerInfoMgr::GetTeamPlayerInfoList(TEAM team) const {
    std::vector<STeamInfo> list;
    for (const auto& [guid, info] : m_dictTeamInfo)
        if (info.team == team) list.push_back(info);
    return list;
}

// Compares identifiers, so the answer stays right after the host player moves to another
// connection.
bool SPlayerInfoMgr::IsHostConnection(int32_t connId) const {
    SPlayerInfo info;
    return !hostPlayerId.empty() && GetPlayerInfo(connId, info) && info.guidPlayer == hostPlayerId;
}

void SPlayerInfoMgr::ClearAll() {
    hostPlayerId.clear();
    m_dictGuidPlayerInfo.clear();
    m_dictConnPlayerInfo.clear();
    m_dictTeamInfo.clear();
}

}  // namespace bg
