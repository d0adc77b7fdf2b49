/*
 * Fills in the callbacks through which the connection layer starts and stops the host's match and
 * sets up its client. Nothing runs at installation; the callbacks reach their managers when the
 * connection calls them.
 */
#include "server/NetworkSetup.h"

#include "net/CPlayerInfoMgr.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/ConnectMgr.h"
#include "net/GameClient.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/ReconnectMgr.h"
#include "server/SPlayerInfoMgr.h"

namespace bg {

void InstallGameNetworking() {
    ConnectMgr& connect = ConnectMgr::Instance();
    connect.onStartServer = [] { GameServer::Instance()->OnStartServer(); };
    connect.onStopServer = [] {
        // Stopping must not make a match loop that never ran; the registry is cleared either way.
        ComputerBomberMgr::Instance().Clear();
        ReconnectMgr::Instance().Clear();
        if (GameServer::HasInstance())
            GameServer::Instance()->OnStopServer();
        else
            SPlayerInfoMgr::Instance().ClearAll();
    };
    GameClient& client = GameClient::Instance();
    // The handlers go onto the client passed in, so a newly made client needs this callback run
    // for it again.
    client.registerHandlers = [](NetClient& netClient) {
        ClientMessage::Instance().RegisterMessage(netClient);
        ClientGameMessage::Instance().RegisterMessage(netClient);
    };
    client.clearPlayers = [] { CPlayerInfoMgr::Instance().ClearAll(); };
}

}  // namespace bg
