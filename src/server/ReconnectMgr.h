#pragma once
// Seats kept for joined players whose connection drops mid-match: for a grace period a computer
// steers the bomber, which keeps its team record, lives, score and items; the player takes it back
// by proving its identifier with the secret it was given, alone, when the match started.
#include <cstdint>
#include <string>

#include <tsl/ordered_map.h>

#include "engine/net/NetMessage.h"
#include "net/MsgRecords.h"

namespace bg {

class ReconnectMgr {
public:
    static constexpr double GRACE_SECONDS = 30;
    static constexpr size_t SECRET_CHARS = 32;  // 128 random bits in hexadecimal
    static constexpr const char* STAND_IN_SUFFIX = " (computer)";

    static ReconnectMgr& Instance();
    ReconnectMgr(const ReconnectMgr&) = delete;
    ReconnectMgr& operator=(const ReconnectMgr&) = delete;

    // A match starts: each player on a remote connection gets a new secret, sent to it alone.
    void IssueSecrets();
    // True when the lost player's seat is kept: a match is playing and the player was given a
    // secret for it. Otherwise it leaves as a player who quits.
    bool KeepSeat(int32_t connectionId);
    // Registered as the host's handler of Reconnect.
    void OnReconnect(const MsgMatchSecret& msg, NetMessage& netMsg);
    // Every frame on the host: a seat whose grace period ran out, or every seat once the match is
    // over, is let go as today's leave.
    void Update(bool matchPlaying);
    bool IsKept(const std::string& guid) const { return m_kept.contains(guid); }
    // The server stopped: nothing is kept and no secret holds.
    void Clear();

private:
    ReconnectMgr() = default;

    struct Kept {
        std::string userName;
        double since = 0;  // unscaled time of the drop
    };
    void Release(const std::string& guid);
    void SendMatchState(int32_t connectionId) const;

    tsl::ordered_map<std::string, std::string> m_secrets;
    tsl::ordered_map<std::string, Kept> m_kept;
    int32_t m_nextConnectionId = -1000;  // registry keys of kept seats, apart from the bots'
};

}  // namespace bg
