#pragma once
// The game's LAN discovery: a host's room announces its port and name, a searching device hears
// the rooms around it. The announcement is the text "ServerPort:<port>#ENDServerName:<name>#END".
#include <string>
#include <string_view>

#include "core/SceneSingleton.h"
#include "engine/Delegate.h"
#include "engine/net/NetDiscovery.h"

namespace bg {

struct LanServerInfo {
    std::string serverIP;
    int serverPort = 0;
    std::string serverName;
    bool operator==(const LanServerInfo&) const = default;
};

class LanDiscovery : public SceneSingleton<LanDiscovery> {
public:
    static constexpr int DefaultServerPort = 7777;
    static constexpr std::string_view BD_ServerPort = "ServerPort:";
    static constexpr std::string_view BD_ServerName = "ServerName:";
    static constexpr std::string_view SplitString = "#END";
    static constexpr std::string_view DefaultServerName = "Local Server";

    // The instance the game uses.
    static LanDiscovery* active() { return Instance(); }

    void setServerPort(int port) { m_nServerPort = port; }
    void setServerName(std::string name) { m_serverName = std::move(name); }

    // Announces this device's room. While this device's server listens, its real port is announced
    // (it may have moved past the configured one), not the configured port.
    bool StartAsServer();
    bool StartAsClient();
    void StopBroadcast();
    bool isServer() const { return m_service.isServer(); }
    bool isClient() const { return m_service.isClient(); }
    int broadcastInterval() const { return m_service.broadcastInterval(); }
    DiscoverySettings& settings() { return m_service.settings; }

    void OnReceivedBroadcast(const std::string& fromAddress, const std::string& data);
    Event<const LanServerInfo&> receivedBroadcast;

    static std::string BuildPayload(int port, std::string_view name);
    // The port and name of an announcement, with the defaults for what is missing or unreadable.
    static LanServerInfo ParsePayload(const std::string& fromAddress, std::string_view data);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    NetDiscovery m_service;
    int m_nServerPort = DefaultServerPort;
    std::string m_serverName{DefaultServerName};
    bool m_bInitialized = false;
};

}  // namespace bg
