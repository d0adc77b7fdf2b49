/*
 * Starts and stops this device's server and client; the server and remote clients take their
 * settings from the same connectionConfig. StartupServer configures the server and closes it to
 * remote players before it opens, and StartupLocalClient then asks that same server for a client.
 * The server object lives as long as the manager and is shut down and started again, whereas
 * m_client is replaced by a new client and is empty after StopClient.
 */
#include "net/NetworkMgr.h"

#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "engine/net/LocalClient.h"
#include "engine/net/NetPacket.h"
#include "engine/net/RemoteClient.h"

namespace bg {

NetworkMgr& NetworkMgr::Instance() {
    return DeviceScope::Instance<NetworkMgr>([] { return new NetworkMgr(); });
}

NetworkMgr::NetworkMgr() : m_server(NetServer::Create()) {}

ConnectionConfig NetworkMgr::connectionConfig() {
    ConnectionConfig config;
    config.ackDelayMs = 10;
    config.ackWindow = 32;
    config.allCostTimeoutMs = 20;
    config.bandwidthPeakFactor = 2.0f;
    config.connectTimeoutMs = 2000;
    config.disconnectTimeoutMs = 2000;
    config.fragmentSize = 500;
    config.initialBandwidth = 144000;
    config.maxCombinedReliableMessages = 10;
    config.maxCombinedReliableMessageSize = 100;
    config.maxConnectionAttempts = 10;
    config.maxSentMessageQueue = 512;
    config.minUpdateTimeoutMs = 10;
    config.networkDropThresholdPercent = 5;
    config.overflowDropThresholdPercent = 5;
    config.packetSize = 1440;
    config.pingTimeoutMs = 500;
    config.reducedPingTimeoutMs = 100;
    config.resendTimeoutMs = 1200;
    config.sendDelayMs = 10;
    config.datagramReceiveBufferLimit = 0;
    config.webSocketReceiveBufferLimit = 0;
    config.usePlatformSpecificProtocols = false;
    config.channels = {ChannelKind::ReliableOrdered, ChannelKind::Unreliable};
    // Ten times what the game's own client sends at most: the autopilot, steering the hero and the
    // enemies of a busy stage, peaks at 25 messages and 1.4 KB a second. The byte limit still lets
    // through one packet of the largest size a second.
    config.peerMessagesPerSecond = 250;
    config.peerBytesPerSecond = kMaxPacketBytes;
    config.peerFloodSeconds = 3;
    return config;
}

bool NetworkMgr::StartupServer() {
    // A limit below 1 skips this step, so the server keeps whatever configuration it already has.
    if (m_maxConnections >= 1) SetMaxConnection(m_maxConnections);
    CloseToRemotePlayers();
    if (m_localOnly) return m_server->OpenLocalOnly();
    constexpr int kFallbackPorts = 5;
    bool listening = m_server->Listen(m_nServerPort);
    // The increment changes m_nServerPort itself, so callers can read the port in use from
    // serverPort: starting at 7777, the retries go from 7778 to 7782. A later start begins at the
    // port reached here.
    for (int retry = 0; !listening && retry < kFallbackPorts; ++retry)
        listening = m_server->Listen(++m_nServerPort);
    if (!listening) Log::Error("NetworkMgr.SetupServer error!");
    m_server->SetBatchingDelay(0);
    return listening;
}

void NetworkMgr::StopServer() {
    if (m_server->active()) m_server->Shutdown();
}

bool NetworkMgr::StartupClient(const std::string& strServerIp, int nPort) {
    // Only a connected client blocks a new start; one that is still connecting is replaced below.
    if (m_client && m_client->isConnected()) {
        Log::Error("NetworkMgr.StartupClient error: Client has already connect to server!");
        return false;
    }
    // The local variable keeps the RemoteClient type for the calls below, since m_client holds it
    // as a plain NetClient.
    auto client = RemoteClient::Create();
    m_client = client;
    m_hostAddress = strServerIp;
    m_hostPort = nPort;
    client->Configure(connectionConfig(), 1);
    client->Connect(strServerIp, nPort);
    client->SetBatchingDelay(0);
    return true;
}

bool NetworkMgr::StartupLocalClient() {
    m_client = m_server->ConnectLocalClient();
    return m_client != nullptr;
}

void NetworkMgr::StopClient() {
    // Returning early without a client makes repeated stops harmless.
    if (!m_client) return;
    m_client->Disconnect();
    m_client->Shutdown();
    m_client.reset();
}

void NetworkMgr::SetMaxConnection(int maxConnections) {
    m_server->Configure(connectionConfig(), maxConnections);
}

}  // namespace bg
