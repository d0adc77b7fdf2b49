#include "net/GameClient.h"

#include "net/NetworkMgr.h"

namespace bg {

GameClient& GameClient::Instance() {
    static GameClient instance;
    return instance;
}

void GameClient::OnStartClient() {
    const auto& client = NetworkMgr::Instance().client();
    if (client && registerHandlers) registerHandlers(*client);
}

void GameClient::OnStopClient() {
    if (clearPlayers) clearPlayers();
}

}  // namespace bg
