#pragma once
// The host's answers to play: moves, bombs, deaths, pauses, continue and exit. Most are relayed to
// every client; an intent for a role is taken only from the connection allowed to speak for it.
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "core/TimeOut.h"
#include "engine/net/NetMessage.h"
#include "map/MapEnums.h"

namespace bg {

class ServerGameMessage {
public:
    static ServerGameMessage& Instance();
    ServerGameMessage(const ServerGameMessage&) = delete;
    ServerGameMessage& operator=(const ServerGameMessage&) = delete;

    void RegisterHandlers();

    // A player speaks for its own role; roles that are no player's (enemies, their bombs,
    // machines) are steered from the host device, so only the host player speaks for them.
    // Anything else is dropped with an information line naming the message.
    static bool IsSenderOf(const NetMessage& netMsg, const std::string& guidRole, std::string_view what);
    // Reports only the host device makes, and the requests that steer the whole match (load,
    // start, continue, exit, forgetting kept items).
    static bool IsFromHostPlayer(const NetMessage& netMsg, std::string_view what);
    // Whether a role choice names a kind a player may play; dropped with an information line if not.
    static bool IsPlayerKind(ROLE_TYPE kind, const std::string& guidRole, std::string_view what);

    // When each remote player was last given a reward item.
    tsl::ordered_map<std::string, TimeOutR> rewardTimeOut;

private:
    ServerGameMessage() = default;
};

}  // namespace bg
