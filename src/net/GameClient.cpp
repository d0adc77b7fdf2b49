/*
 * Passes NetworkMgr's current client to the installed registration callback on start and runs the
 * installed clearing callback on stop; a callback that is not set is skipped.
 */
#include "net/GameClient.h"

#include "engine/DeviceScope.h"
#include "net/NetworkMgr.h"

namespace bg {

GameClient& GameClient::Instance() {
    return DeviceScope::Instance<GameClient>([] { return new GameClient(); });
}

void GameClient::OnStartClient() {
    const auto& client = NetworkMgr::Instance().client();
    if (client && registerHandlers) registerHandlers(*client);
}

void GameClient::OnStopClient() {
    if (clearPlayers) clearPlayers();
}

}  // namespace bg
