#pragma once
// The host's answers to connections and to the set-up of a game: players, teams, loading a map and
// starting the match. Set-up requests are acted on only from the host player's connection.
#include "engine/net/NetMessage.h"
#include "map/MapData.h"
#include "net/MsgRecords.h"

namespace bg {

class ServerMessage {
public:
    static ServerMessage& Instance();
    ServerMessage(const ServerMessage&) = delete;
    ServerMessage& operator=(const ServerMessage&) = delete;

    // This set's handlers and the play handlers, on the host's server.
    void RegisterHandlers();

    // Announces a map role: CreateEnemy and its RoleData, to all.
    static void CreateEnemy(const RoleData& roleData);

private:
    ServerMessage() = default;
};

}  // namespace bg
