/*
 * Runs one outgoing connection on an ENet host of its own: Connect builds host and peer, Send
 * frames messages onto the peer, and Pump turns ENet events into handler calls. m_peer is set as
 * soon as an attempt starts, but m_connected turns true only with the connect event, so Send
 * refuses messages in between. The peer lives inside the host, so it is always let go before the
 * host is destroyed.
 */
#include "engine/net/RemoteClient.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/net/EnetSupport.h"
#include "engine/net/NetPacket.h"
#include "engine/net/NetTransport.h"

namespace bg {

std::shared_ptr<RemoteClient> RemoteClient::Create() {
    std::shared_ptr<RemoteClient> client(new RemoteClient());
    NetTransport::Track(client);
    return client;
}

RemoteClient::~RemoteClient() {
    Disconnect();
    CloseHost();
}

void RemoteClient::Configure(const ConnectionConfig& config, int maxConnections) {
    m_config = config;
    m_maxConnections = std::max(1, maxConnections);
}

bool RemoteClient::Connect(const std::string& address, int port) {
    Disconnect();
    CloseHost();
    // Each early return below leaves this set, and the next Pump then reports the failure as a
    // Disconnect.
    m_attemptFailed = true;  // until the attempt is under way
    NetTransport::AttachToEngine();
    if (!enet::Initialize()) return false;
    ENetAddress target;
    if (!enet::MakeAddress(address, port, target)) {
        Log::Error("RemoteClient.Connect error: \"{0}\" port {1} is not an IPv4 address and port.", address,
                   port);
        return false;
    }
    // The null address makes this a host that accepts no incoming connections; the two zeros leave
    // bandwidth unlimited.
    m_host = enet_host_create(nullptr, static_cast<size_t>(m_maxConnections), m_config.channels.size(), 0, 0);
    if (!m_host) {
        Log::Error("RemoteClient.Connect error: no socket for a connection to {0}:{1}.", address, port);
        return false;
    }
    enet::ConfigureHost(m_host, m_config);
    m_peer = enet_host_connect(m_host, &target, m_config.channels.size(), 0);
    if (!m_peer) {
        Log::Error("RemoteClient.Connect error: cannot start a connection to {0}:{1}.", address, port);
        CloseHost();
        return false;
    }
    // The connect time-out governs only the attempt; Pump switches to the disconnect time-out once
    // the connection stands.
    enet::ApplyTimeouts(m_peer, m_config.connectTimeoutMs, m_config);
    m_attemptFailed = false;
    return true;
}

bool RemoteClient::Send(int16_t msgType, const MessageBase& msg, uint8_t channel) {
    if (!m_connected || !m_peer) {
        Log::Error("RemoteClient.Send error: message {0} not sent, the client is not connected.", msgType);
        return false;
    }
    std::vector<uint8_t> packet;
    std::string error;
    if (!FramePacket(msgType, msg, packet, error)) {
        Log::Error("RemoteClient.Send error: message {0} not sent: {1}.", msgType, error);
        return false;
    }
    if (!enet::SendPacket(m_peer, packet, channel, m_config)) {
        Log::Error("RemoteClient.Send error: the transport refused message {0}.", msgType);
        return false;
    }
    // With a delay set, the packet stays queued until the next Pump services the host.
    if (m_batchingDelayMs == 0) enet_host_flush(m_host);
    return true;
}

void RemoteClient::Disconnect() {
    if (!m_peer) return;
    // ENet resets the peer here and raises no local event, so the client's own handlers get no
    // Disconnect notification.
    enet_peer_disconnect_now(m_peer, enet::kPeerLeaves);
    m_peer = nullptr;
    m_connected = false;
}

void RemoteClient::Abandon() {
    if (!m_peer) return;
    enet_peer_reset(m_peer);
    m_peer = nullptr;
    m_connected = false;
}

void RemoteClient::Shutdown() {
    Disconnect();
    CloseHost();
    // Drops a failure not yet reported, so no Disconnect follows a shutdown.
    m_attemptFailed = false;
    m_handlers.Clear();
}

void RemoteClient::CloseHost() {
    if (!m_host) return;
    enet::DestroyHost(m_host);
    m_host = nullptr;
}

void RemoteClient::Pump() {
    if (m_attemptFailed) {
        // Cleared before delivering, so a handler may call Connect again and a new failure is kept
        // for the next pump.
        m_attemptFailed = false;
        Deliver(TransportMsg::Disconnect, {});
        return;
    }
    // The cap keeps a busy connection from holding up the frame. m_host is checked again each
    // round because a handler may have called Shutdown.
    for (int n = 0; n < enet::kMaxEventsPerPump && m_host; ++n) {
        ENetEvent event;
        const int got = enet_host_service(m_host, &event, 0);
        if (got == 0) break;
        if (got < 0) {
            Log::Error("RemoteClient.Pump error: servicing the connection failed.");
            Deliver(TransportMsg::Error, {});
            break;
        }
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (event.peer != m_peer) break;
                m_connected = true;
                enet::ApplyTimeouts(m_peer, m_config.disconnectTimeoutMs, m_config);
                Deliver(TransportMsg::Connect, {});
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (event.peer != m_peer) break;
                // Cleared before Deliver: a handler that reconnects sets a new m_peer, which
                // clearing afterwards would lose.
                m_peer = nullptr;
                m_connected = false;
                Deliver(TransportMsg::Disconnect, {});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                // ENet hands over ownership of a received packet, so it is freed on every path,
                // but not before Deliver has returned.
                const std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)> packet(event.packet,
                                                                                         enet_packet_destroy);
                int16_t msgType = 0;
                std::span<const uint8_t> body;
                if (event.peer == m_peer &&
                    ParsePeerPacket({packet->data, packet->dataLength}, msgType, body))
                    Deliver(msgType, body);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

}  // namespace bg
