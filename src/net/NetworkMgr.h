#pragma once
// The connection state of this device: its transport server (when it hosts) and its current client
// (the local client of its own host, or a remote client of another device's host).
#include <memory>
#include <string>

#include "engine/net/ConnectionConfig.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetServer.h"

namespace bg {

class NetworkMgr {
public:
    static NetworkMgr& Instance();
    NetworkMgr(const NetworkMgr&) = delete;
    NetworkMgr& operator=(const NetworkMgr&) = delete;

    const std::string& serverName() const { return m_serverName; }
    void setServerName(std::string name) { m_serverName = std::move(name); }
    int serverPort() const { return m_nServerPort; }
    void setServerPort(int port) { m_nServerPort = port; }
    int maxConnections() const { return m_maxConnections; }
    void setMaxConnections(int maxConnections) { m_maxConnections = maxConnections; }
    // None while the device has no client.
    const std::shared_ptr<NetClient>& client() const { return m_client; }
    // A new configuration on every call: the game's connection settings.
    static ConnectionConfig connectionConfig();

    // The device's transport server: what the host sends through and registers its handlers on.
    NetServer& server() { return *m_server; }

    // Listens on serverPort or, when it is taken, on one of the next five ports; serverPort then
    // holds the last port tried. A new server takes only this device's own client until it is
    // opened to remote players. A device made for a match nobody can join serves its own client
    // without a socket instead.
    bool StartupServer();
    void setLocalOnly(bool localOnly) { m_localOnly = localOnly; }
    // A LAN room opens the host to other devices' players; leaving it closes the host again, which
    // drops the remote players that are still connected.
    void OpenToRemotePlayers() { m_server->SetRemoteConnectionsAllowed(true); }
    void CloseToRemotePlayers() { m_server->SetRemoteConnectionsAllowed(false); }
    bool isOpenToRemotePlayers() const { return m_server->remoteConnectionsAllowed(); }
    void StopServer();
    // Starts connecting a new remote client to a host; the outcome arrives as the transport's connect
    // or disconnect notification.
    bool StartupClient(const std::string& strServerIp, int nPort);
    // The host the remote client was last started for.
    const std::string& hostAddress() const { return m_hostAddress; }
    int hostPort() const { return m_hostPort; }
    bool StartupLocalClient();
    void StopClient();
    void SetMaxConnection(int maxConnections);

private:
    NetworkMgr();

    int m_nServerPort = 7777;
    std::string m_serverName = "Local Server";
    int m_maxConnections = 7;
    bool m_localOnly = false;
    std::string m_hostAddress;
    int m_hostPort = 0;
    std::shared_ptr<NetServer> m_server;
    std::shared_ptr<NetClient> m_client;
};

}  // namespace bg
