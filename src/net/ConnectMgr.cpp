/*
 * Starts and stops this device's host by driving NetworkMgr, the host loop's callbacks and
 * GameClient in a fixed order, giving up at the first step that fails.
 */
#include "net/ConnectMgr.h"

#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "net/GameClient.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"

namespace bg {

ConnectMgr& ConnectMgr::Instance() {
    return DeviceScope::Instance<ConnectMgr>([] { return new ConnectMgr(); });
}

bool ConnectMgr::CreateHost() {
    NetworkMgr& network = NetworkMgr::Instance();
    if (NetworkFunc::IsHost()) StopConnect();
    if (!network.StartupServer()) {
        Log::Error("ConnectMgr.CreateHost  error! StartupServer failed!");
        return false;
    }
    // Runs before the local client starts, so the host's handlers are in place when that client's
    // first messages arrive.
    if (onStartServer) onStartServer();
    if (!network.StartupLocalClient()) {
        Log::Error("ConnectMgr.CreateHost  error! StartupLocalClient failed!");
        return false;
    }
    GameClient::Instance().OnStartClient();
    return true;
}

void ConnectMgr::StopConnect() {
    NetworkMgr& network = NetworkMgr::Instance();
    network.StopClient();
    network.StopServer();
    if (onStopServer) onStopServer();
    GameClient::Instance().OnStopClient();
}

}  // namespace bg
