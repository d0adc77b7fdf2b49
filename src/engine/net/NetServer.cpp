/*
 * Serves remote peers over ENet and local clients over in-memory queues, under one set of handlers
 * and connection ids. Pump drains the local queues first, then ENet's events, and turns both into
 * NetMessage objects for m_handlers. Sends are framed once by Frame; a peer gets the packet, a
 * local client its body. m_peers holds the accepted peers and m_budgets their counters for the
 * current second, and a peer leaves both together. Handlers may send, disconnect or shut down from
 * within, so the loops work on copies or test their state again.
 */
#include "engine/net/NetServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/EnetSupport.h"
#include "engine/net/LocalClient.h"
#include "engine/net/LocalLink.h"
#include "engine/net/NetPacket.h"
#include "engine/net/NetTransport.h"

namespace bg {
namespace {

// The id is stored in the peer's data pointer itself. A null pointer reads as 0, which marks a
// peer that was refused or already dropped.
int ConnectionIdOf(const ENetPeer* peer) {
    return static_cast<int>(reinterpret_cast<intptr_t>(peer->data));
}

// The whole second of the engine's clock, so that stepped frames step the limits; a program without
// an engine counts by the steady clock.
int64_t ClockSecond() {
    if (Engine::HasInstance()) return static_cast<int64_t>(std::floor(Engine::Instance().clock().Seconds()));
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::shared_ptr<NetServer> NetServer::Create() {
    std::shared_ptr<NetServer> server(new NetServer());
    NetTransport::Track(server);
    return server;
}

NetServer::~NetServer() {
    Shutdown();
}

// Call before Listen: the number of peer slots and channels is fixed when the ENet host is
// created. The per-second limits are read at each message.
void NetServer::Configure(const ConnectionConfig& config, int maxConnections) {
    m_config = config;
    m_maxConnections = std::max(1, maxConnections);
}

bool NetServer::Listen(int port) {
    if (active()) {
        Log::Error("NetServer.Listen error: already listening on port {0}.", m_port);
        return false;
    }
    NetTransport::AttachToEngine();
    ENetAddress address;
    if (!enet::Initialize() || !enet::MakeAddress(m_listenAddress, port, address)) return false;
    m_host =
        enet_host_create(&address, static_cast<size_t>(m_maxConnections), m_config.channels.size(), 0, 0);
    if (!m_host) return false;
    enet::ConfigureHost(m_host, m_config);
    m_port = port;
    return true;
}

// Creates no ENet host, so PumpHost has nothing to do and only clients from ConnectLocalClient are
// served.
bool NetServer::OpenLocalOnly() {
    if (active()) {
        Log::Error("NetServer.OpenLocalOnly error: already serving.");
        return false;
    }
    NetTransport::AttachToEngine();
    m_localOnly = true;
    return true;
}

void NetServer::SetRemoteConnectionsAllowed(bool allowed) {
    m_remoteAllowed = allowed;
    if (allowed) return;
    // The ids are copied first, because DisconnectPeer erases from m_peers and runs a handler that
    // may change it further.
    std::vector<int> open;
    for (const auto& [id, peer] : m_peers)
        open.push_back(id);
    for (int id : open)
        DisconnectPeer(id);  // none when a handler of an earlier one closed it
}

bool NetServer::Frame(const char* operation, int16_t msgType, const MessageBase& msg, uint8_t channel,
                      std::vector<uint8_t>& packet) {
    if (channel >= m_config.channels.size()) {
        Log::Error("NetServer.{0} error: message {1} not sent, there is no channel {2}.", operation, msgType,
                   channel);
        return false;
    }
    std::string error;
    if (FramePacket(msgType, msg, packet, error)) return true;
    Log::Error("NetServer.{0} error: message {1} not sent: {2}.", operation, msgType, error);
    return false;
}

void NetServer::SendToLocal(LocalLink& link, int16_t msgType, const std::vector<uint8_t>& packet) {
    // A LocalFrame carries the type separately, so the two type bytes at the front of the packet
    // are left out.
    if (link.open) link.toClient.push_back({msgType, std::vector<uint8_t>(packet.begin() + 2, packet.end())});
}

bool NetServer::SendToAll(int16_t msgType, const MessageBase& msg, uint8_t channel) {
    if (!active()) {
        Log::Error("NetServer.SendToAll error: message {0} not sent, the server is not active.", msgType);
        return false;
    }
    std::vector<uint8_t> packet;
    // Framed once for all receivers, so local clients are held to the same size limit as remote
    // ones.
    if (!Frame("SendToAll", msgType, msg, channel, packet)) return false;
    for (const auto& link : m_localLinks)
        SendToLocal(*link, msgType, packet);
    if (!m_peers.empty()) {
        if (ENetPacket* p = enet::MakePacket(packet, channel, m_config))
            enet_host_broadcast(m_host, channel, p);  // to this host's own peers; it frees an unsent packet
        Flush();
    }
    return true;
}

bool NetServer::SendToClient(int connectionId, int16_t msgType, const MessageBase& msg, uint8_t channel) {
    if (!active()) return false;
    std::vector<uint8_t> packet;
    if (connectionId == LocalLink::kConnectionId) {
        // Closed links can stay in the list until their last frames are read, so the open one has
        // to be looked for.
        const auto open = std::find_if(m_localLinks.begin(), m_localLinks.end(),
                                       [](const auto& link) { return link->open; });
        if (open == m_localLinks.end() || !Frame("SendToClient", msgType, msg, channel, packet)) return false;
        SendToLocal(**open, msgType, packet);
        return true;
    }
    const auto peer = m_peers.find(connectionId);
    // The order matters: AdmitToPeer comes after the lookup, since it would otherwise create a
    // budget entry for an id that has no peer.
    if (peer == m_peers.end() || !AdmitToPeer(connectionId) ||
        !Frame("SendToClient", msgType, msg, channel, packet))
        return false;
    if (!enet::SendPacket(peer->second, packet, channel, m_config)) {
        Log::Error("NetServer.SendToClient error: the transport refused message {0}.", msgType);
        return false;
    }
    Flush();
    return true;
}

NetServer::PeerBudget& NetServer::BudgetOf(int connectionId) {
    PeerBudget& budget = m_budgets[connectionId];
    const int64_t second = ClockSecond();
    // The first use in a new second clears the counters of both directions. lastDropSecond and
    // floodSeconds are kept, because they follow a flood across seconds.
    if (budget.second != second) {
        budget.second = second;
        budget.messages = 0;
        budget.bytes = 0;
        budget.sent = 0;
        budget.sentDropped = false;
    }
    return budget;
}

bool NetServer::AdmitFromPeer(int connectionId, size_t bytes) {
    const uint32_t maxMessages = m_config.peerMessagesPerSecond;
    const uint32_t maxBytes = m_config.peerBytesPerSecond;
    if (maxMessages == 0 && maxBytes == 0) return true;
    PeerBudget& budget = BudgetOf(connectionId);
    // A limit of 0 is switched off. The first message of a second passes whatever its size; with a
    // limit of 1000 bytes, a message of 5000 would otherwise never get through. Further messages
    // in that second are then dropped.
    const bool fits = (maxMessages == 0 || budget.messages < maxMessages) &&
                      (maxBytes == 0 || budget.bytes + bytes <= maxBytes || budget.messages == 0);
    if (fits) {
        ++budget.messages;
        budget.bytes += bytes;
        return true;
    }
    ++m_droppedMessages;
    // Every dropped message is counted above, but the streak and the log advance only at the first
    // drop of a second.
    if (budget.lastDropSecond == budget.second) return false;
    // Drops in seconds 10, 11 and 12 count 1, 2 and 3, so with peerFloodSeconds at 3 the peer is
    // closed in second 12. After a second without drops the count starts again at 1.
    budget.floodSeconds = budget.lastDropSecond == budget.second - 1 ? budget.floodSeconds + 1 : 1;
    budget.lastDropSecond = budget.second;
    if (m_config.peerFloodSeconds > 0 && budget.floodSeconds >= m_config.peerFloodSeconds) {
        Log::Error(
            "NetServer: connection {0} disconnected: it sent more than {1} messages or {2} bytes a "
            "second for {3} seconds running.",
            connectionId, maxMessages, maxBytes, budget.floodSeconds);
        // This erases the budget entry, so the reference must not be used after it; the log line
        // above reads it first.
        DisconnectPeer(connectionId);
    } else {
        Log::Warning(
            "NetServer: connection {0} sent more than {1} messages or {2} bytes within a second; the "
            "rest of that second is dropped.",
            connectionId, maxMessages, maxBytes);
    }
    return false;
}

bool NetServer::AdmitToPeer(int connectionId) {
    // The limit for messages from a peer also bounds those sent to it by SendToClient, with a
    // counter of its own.
    if (m_config.peerMessagesPerSecond == 0) return true;
    PeerBudget& budget = BudgetOf(connectionId);
    if (budget.sent < m_config.peerMessagesPerSecond) {
        ++budget.sent;
        return true;
    }
    if (!budget.sentDropped)
        Log::Warning(
            "NetServer: more than {0} messages to connection {1} within a second; the rest of that "
            "second is not sent.",
            m_config.peerMessagesPerSecond, connectionId);
    budget.sentDropped = true;
    return false;
}

void NetServer::DisconnectPeer(int connectionId) {
    const auto peer = m_peers.find(connectionId);
    if (peer == m_peers.end()) return;
    // At once and for good: ENet raises no event for this peer any more, so the server tells itself.
    peer->second->data = nullptr;
    enet_peer_disconnect_now(peer->second, 0);
    m_peers.erase(peer);
    m_budgets.erase(connectionId);
    // Comes last, so that the handler finds the connection gone from both tables and may call back
    // into the server.
    Notify(TransportMsg::Disconnect, connectionId);
}

void NetServer::Flush() {
    // With a delay set, packets stay queued in ENet until Pump services the host.
    if (m_batchingDelayMs == 0 && m_host) enet_host_flush(m_host);
}

void NetServer::Shutdown() {
    // Cleared first, so closing the connections below calls no handler of this server.
    m_handlers.Clear();
    for (const auto& link : m_localLinks) {
        if (!link->open) continue;
        link->open = false;
        // The client holds the link too, so it still finds this frame after the server has let go
        // of its list.
        link->toClient.push_back({TransportMsg::Disconnect, {}});
    }
    m_localLinks.clear();
    m_localOnly = false;
    if (!m_host) return;
    // Every ENet peer, also those still completing their handshake, so that none waits for a time-out.
    for (size_t i = 0; i < m_host->peerCount; ++i)
        if (m_host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
            enet_peer_disconnect_now(&m_host->peers[i], 0);
    m_peers.clear();
    m_budgets.clear();
    enet::DestroyHost(m_host);
    m_host = nullptr;
}

std::shared_ptr<LocalClient> NetServer::ConnectLocalClient() {
    if (!active()) {
        Log::Error("NetServer.ConnectLocalClient error: the server is not listening.");
        return nullptr;
    }
    // Connection 0 names one client: a new local client takes over from the last one.
    for (const auto& old : m_localLinks) {
        if (!old->open) continue;
        old->open = false;
        old->toClient.push_back({TransportMsg::Disconnect, {}});
        // The server's side is told as well. The old link stands before the new one in the list,
        // so handlers see this Disconnect before the new Connect.
        old->toServer.push_back({TransportMsg::Disconnect, {}});
    }
    auto link = std::make_shared<LocalLink>();
    // Both sides learn of the connection through their queues, when they are next pumped, and not
    // during this call.
    link->toServer.push_back({TransportMsg::Connect, {}});
    link->toClient.push_back({TransportMsg::Connect, {}});
    m_localLinks.push_back(link);
    auto client = std::make_shared<LocalClient>(std::move(link));
    NetTransport::Track(client);
    return client;
}

void NetServer::Notify(int16_t msgType, int connectionId, bool peerLeft) {
    NetMessage netMsg(msgType, connectionId, {});
    netMsg.peerLeft = peerLeft;
    m_handlers.Dispatch(netMsg);
}

void NetServer::Pump() {
    PumpLocalLinks();
    PumpHost();
}

void NetServer::PumpLocalLinks() {
    // A copy of the list and of each queue: handlers may connect, send or shut down meanwhile.
    const auto links = m_localLinks;
    for (const auto& link : links) {
        std::deque<LocalFrame> frames;
        // Frames queued by handlers go into the emptied queue and wait for the next pump, so an
        // exchange of replies cannot keep this loop running.
        frames.swap(link->toServer);
        for (const LocalFrame& frame : frames) {
            NetMessage netMsg(frame.msgType, LocalLink::kConnectionId, frame.body);
            m_handlers.Dispatch(netMsg);
        }
    }
    // A closed link stays while it still has frames for the server, such as a Disconnect queued by
    // a handler just now.
    std::erase_if(m_localLinks, [](const auto& link) { return !link->open && link->toServer.empty(); });
}

void NetServer::PumpHost() {
    // The cap keeps a busy socket from holding up the frame; further events wait for the next
    // pump. m_host is tested each time because a handler may call Shutdown.
    for (int n = 0; n < enet::kMaxEventsPerPump && m_host; ++n) {
        ENetEvent event;
        const int got = enet_host_service(m_host, &event, 0);
        if (got == 0) break;
        if (got < 0) {
            Log::Error("NetServer.Pump error: servicing the socket failed.");
            // The failure belongs to the socket and not to a connection, hence the id -1.
            Notify(TransportMsg::Error, -1);
            break;
        }
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                if (!m_remoteAllowed) {
                    char address[64] = "?";
                    enet_address_get_host_ip(&event.peer->address, address, sizeof address);
                    Log::Info(
                        "NetServer: connection from {0}:{1} refused: this host takes no remote players.",
                        address, event.peer->address.port);
                    // The peer never gets an id or an entry in m_peers, so handlers hear neither
                    // of its arrival nor of its end.
                    event.peer->data = nullptr;
                    enet_peer_disconnect_now(event.peer, 0);
                    break;
                }
                const int id = m_nextConnectionId++;
                event.peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id));
                m_peers[id] = event.peer;
                enet::ApplyTimeouts(event.peer, m_config.disconnectTimeoutMs, m_config);
                // Sent once the peer is in m_peers, so the handler can already answer with
                // SendToClient.
                Notify(TransportMsg::Connect, id);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const int id = ConnectionIdOf(event.peer);
                event.peer->data = nullptr;
                m_budgets.erase(id);
                // Only a peer still listed is reported, so a connection's end is announced once.
                if (id != 0 && m_peers.erase(id) > 0)
                    Notify(TransportMsg::Disconnect, id, event.data == enet::kPeerLeaves);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                // The server owns a received packet and must free it. The body given to handlers
                // points into it, so it has to live until ReceivePacket returns.
                const std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)> packet(event.packet,
                                                                                         enet_packet_destroy);
                const int id = ConnectionIdOf(event.peer);
                if (id != 0) ReceivePacket(id, {packet->data, packet->dataLength});
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void NetServer::ReceivePacket(int connectionId, std::span<const uint8_t> packet) {
    // The budget is charged before the packet is parsed, so malformed packets and those without a
    // handler count against the peer too.
    if (connectionId != LocalLink::kConnectionId && !AdmitFromPeer(connectionId, packet.size())) return;
    int16_t msgType = 0;
    std::span<const uint8_t> body;
    if (!ParsePeerPacket(packet, msgType, body)) return;
    NetMessage netMsg(msgType, connectionId, body);
    m_handlers.Dispatch(netMsg);
}

}  // namespace bg
