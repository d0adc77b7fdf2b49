/*
 * Keeps two maps under the same sender addresses, one with the server's details and one with a
 * timer; Heard adds to both, and RemoveSilent and Clear take from both.
 */
#include "net/LanServerList.h"

namespace bg {

bool LanServerList::Heard(const LanServerInfo& info) {
    if (info.serverIP.empty()) return false;
    if (auto known = m_dictBroadcastTime.find(info.serverIP); known != m_dictBroadcastTime.end()) {
        // A known sender only has its timer restarted, even when the list is full.
        known.value().Start();
        return false;
    }
    if (m_dictServerInfo.size() >= kMaxServers) return false;
    m_dictServerInfo.emplace(info.serverIP, info);
    TimeOut heard;
    heard.Start();
    m_dictBroadcastTime.emplace(info.serverIP, heard);
    return true;
}

bool LanServerList::RemoveSilent(float seconds) {
    bool removed = false;
    for (auto it = m_dictBroadcastTime.begin(); it != m_dictBroadcastTime.end();) {
        if (it.value().IsTimeOut(seconds)) {
            // Uses the key before the next line erases the entry that holds it.
            m_dictServerInfo.erase(it->first);
            it = m_dictBroadcastTime.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

void LanServerList::Clear() {
    m_dictServerInfo.clear();
    m_dictBroadcastTime.clear();
}

}  // namespace bg
