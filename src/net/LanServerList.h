#pragma once
// The rooms a searching device has heard, by sender address: each keeps the port and name of its
// first announcement and is dropped after a silence. A flood of senders cannot grow it past
// kMaxServers.
#include <string>

#include <tsl/ordered_map.h>

#include "core/TimeOut.h"
#include "net/LanDiscovery.h"

namespace bg {

class LanServerList {
public:
    static constexpr size_t kMaxServers = 64;

    // True when the sender is new and was added; an empty address, or a new one beyond the cap, is
    // ignored.
    bool Heard(const LanServerInfo& info);
    // Drops every server silent for more than `seconds`; true when one went.
    bool RemoveSilent(float seconds);
    void Clear();

    const tsl::ordered_map<std::string, LanServerInfo>& servers() const { return m_dictServerInfo; }

private:
    tsl::ordered_map<std::string, LanServerInfo> m_dictServerInfo;
    tsl::ordered_map<std::string, TimeOut> m_dictBroadcastTime;
};

}  // namespace bg
