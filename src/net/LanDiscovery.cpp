/*
 * Announces a room on the LAN or listens for others, as a layer over NetDiscovery. BuildPayload
 * writes the announcement and ParsePayload reads it back; received text goes from the service
 * through OnReceivedBroadcast to the receivedBroadcast listeners. Update has to keep running,
 * since it drives the service, and m_bInitialized tells the start methods whether to initialise
 * again.
 */
#include "net/LanDiscovery.h"

#include <charconv>

#include "engine/Time.h"
#include "net/NetworkMgr.h"

namespace bg {
namespace {

// The text between the first `start` and the first `end` after it; empty when either is missing.
std::string_view Between(std::string_view text, std::string_view start, std::string_view end) {
    const size_t at = text.find(start);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = text.substr(at + start.size());
    const size_t stop = rest.find(end);
    return stop == std::string_view::npos ? std::string_view{} : rest.substr(0, stop);
}

}  // namespace

void LanDiscovery::Awake() {
    if (!AwakeSingleton()) return;
    // The environment's port must be in the settings before Initialize is called below.
    if (const auto port = NetDiscovery::PortFromEnvironment()) m_service.settings.broadcastPort = *port;
    m_service.onReceived = [this](const std::string& from, const std::string& text) {
        OnReceivedBroadcast(from, text);
    };
    m_bInitialized = m_service.Initialize();
}

void LanDiscovery::Update() {
    m_service.Update(Time::realtimeSinceStartup());
}

void LanDiscovery::OnDestroy() {
    m_service.Stop();
    SceneSingleton::OnDestroy();
}

std::string LanDiscovery::BuildPayload(int port, std::string_view name) {
    std::string text(BD_ServerPort);
    text += std::to_string(port);
    text += SplitString;
    text += BD_ServerName;
    text += name;
    text += SplitString;
    return text;
}

LanServerInfo LanDiscovery::ParsePayload(const std::string& fromAddress, std::string_view data) {
    LanServerInfo info{fromAddress, DefaultServerPort, std::string(DefaultServerName)};
    const std::string_view port = Between(data, BD_ServerPort, SplitString);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole text must be a number: "7778" is taken, while "77x" stops at the x and keeps
    // DefaultServerPort, as does an empty text.
    if (!port.empty() && ec == std::errc() && ptr == port.data() + port.size()) info.serverPort = value;
    if (const std::string_view name = Between(data, BD_ServerName, SplitString); !name.empty())
        info.serverName = std::string(name);
    return info;
}

bool LanDiscovery::StartAsServer() {
    if (!m_bInitialized) m_bInitialized = m_service.Initialize();
    if (m_service.isClient()) m_service.Stop();
    NetServer& server = NetworkMgr::Instance().server();
    const int port = server.active() ? server.port() : m_nServerPort;
    return m_service.StartAsServer(BuildPayload(port, m_serverName));
}

bool LanDiscovery::StartAsClient() {
    if (!m_bInitialized) m_bInitialized = m_service.Initialize();
    // Going from announcing to searching takes a full stop and a fresh Initialize before the
    // client can start.
    if (m_service.isServer()) {
        m_service.Stop();
        m_bInitialized = m_service.Initialize();
    }
    return m_service.StartAsClient();
}

void LanDiscovery::StopBroadcast() {
    // Clearing the flag makes the next StartAsServer or StartAsClient initialise the service
    // again.
    m_bInitialized = false;
    m_service.Stop();
}

void LanDiscovery::OnReceivedBroadcast(const std::string& fromAddress, const std::string& data) {
    // Without listeners the text is not even parsed.
    if (receivedBroadcast.empty()) return;
    receivedBroadcast(ParsePayload(fromAddress, data));
}

}  // namespace bg
