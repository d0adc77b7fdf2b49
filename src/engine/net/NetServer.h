#pragma once
// The transport's server: listens for remote clients over ENet and serves the local client of its own
// device through in-process queues. Handlers by message type run while the transport is pumped.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/ConnectionConfig.h"
#include "engine/net/NetMessage.h"

struct _ENetHost;
struct _ENetPeer;

namespace bg {

class LocalClient;
struct LocalLink;

class NetServer {
public:
    // Made through NetTransport, which pumps it.
    static std::shared_ptr<NetServer> Create();
    ~NetServer();
    NetServer(const NetServer&) = delete;
    NetServer& operator=(const NetServer&) = delete;

    // The limits apply to the next Listen. maxConnections counts remote connections only.
    void Configure(const ConnectionConfig& config, int maxConnections);
    // The address to listen on: every interface ("0.0.0.0", the default) or one, e.g. "127.0.0.1".
    void SetListenAddress(std::string ipAddress) { m_listenAddress = std::move(ipAddress); }
    // True when listening on that port; false when the port cannot be used or the server already
    // listens.
    bool Listen(int port);
    // Serves the local client alone, without a socket: for a match nobody can join. False when the
    // server is active already.
    bool OpenLocalOnly();
    bool active() const { return m_host != nullptr || m_localOnly; }
    // The port it listens on; 0 while not active or without a socket.
    int port() const { return m_host ? m_port : 0; }
    // Whether remote clients may connect (the default). Refusing closes the open remote connections,
    // each announced with a Disconnect notification; the local client is never refused.
    void SetRemoteConnectionsAllowed(bool allowed);
    bool remoteConnectionsAllowed() const { return m_remoteAllowed; }
    // 0 sends every message at once; otherwise messages leave with the next pump.
    void SetBatchingDelay(int milliseconds) { m_batchingDelayMs = milliseconds; }

    // Messages from clients, and the transport's notifications (TransportMsg) with the connection
    // they concern. Registering again replaces the handler.
    void RegisterHandler(int16_t msgType, NetHandler handler) {
        m_handlers.Register(msgType, std::move(handler));
    }
    // A game message's handler, given the record clients send under that identifier.
    template <typename ToHost, typename ToClient, typename Fn>
    void RegisterHandler(MsgId<ToHost, ToClient> id, Fn handler) {
        m_handlers.Register(id, MakeNetHandler<typename MsgColumn<ToHost>::Record>(std::move(handler)));
    }
    void UnregisterHandler(int16_t msgType) { m_handlers.Unregister(msgType); }

    // To every connection, the local client included, on a channel of the configuration (0: reliable
    // and ordered, where every game message goes). False (logged) when the message cannot be written
    // or the server is not active.
    bool SendToAll(int16_t msgType, const MessageBase& msg, uint8_t channel = 0);
    // To one connection; false when it is not open.
    bool SendToClient(int connectionId, int16_t msgType, const MessageBase& msg, uint8_t channel = 0);
    // The same for a game message: msg must be the record the host sends under that identifier.
    template <typename ToHost, typename ToClient, typename M>
    bool SendToAll(MsgId<ToHost, ToClient> id, const M& msg, uint8_t channel = 0) {
        CheckMsgRecord<MsgColumn<ToClient>, M>();
        return SendToAll(id.value, static_cast<const MessageBase&>(msg), channel);
    }
    template <typename ToHost, typename ToClient, typename M>
    bool SendToClient(int connectionId, MsgId<ToHost, ToClient> id, const M& msg, uint8_t channel = 0) {
        CheckMsgRecord<MsgColumn<ToClient>, M>();
        return SendToClient(connectionId, id.value, static_cast<const MessageBase&>(msg), channel);
    }

    // Closes every connection; handlers are dropped.
    void Shutdown();

    // A client of this device on connection 0, announced to both sides with a Connect notification
    // at the next pump; a local client connected before is disconnected. None (logged) while the
    // server is not active.
    std::shared_ptr<LocalClient> ConnectLocalClient();

    // Delivers what has arrived. Called by NetTransport::Pump.
    void Pump();

    // Handles a packet as if it had arrived from that connection (0: the local client), through the
    // receive path's own checks and limits. The transport's sockets deliver this way, and the handler
    // fuzzer, which has none.
    void ReceivePacket(int connectionId, std::span<const uint8_t> packet);

    // The ENet host whose socket the transport waits on between frames; none while not active.
    _ENetHost* enetHost() const { return m_host; }
    // Closes a remote connection at once, announced with a Disconnect notification.
    void DisconnectPeer(int connectionId);

    // Messages from remote connections dropped by the configured limits so far.
    uint64_t droppedMessages() const { return m_droppedMessages; }

private:
    NetServer() = default;
    void PumpLocalLinks();
    void PumpHost();
    void Notify(int16_t msgType, int connectionId, bool peerLeft = false);
    void SendToLocal(LocalLink& link, int16_t msgType, const std::vector<uint8_t>& packet);
    bool Frame(const char* operation, int16_t msgType, const MessageBase& msg, uint8_t channel,
               std::vector<uint8_t>& packet);
    void Flush();
    // False when a message of `bytes` from a remote connection goes beyond its limits; a connection
    // that floods for long enough is disconnected here.
    bool AdmitFromPeer(int connectionId, size_t bytes);
    bool AdmitToPeer(int connectionId);

    // What one remote connection used of its limits in the current second of the clock.
    struct PeerBudget {
        int64_t second = INT64_MIN;
        uint32_t messages = 0;
        uint64_t bytes = 0;
        uint32_t sent = 0;
        int64_t lastDropSecond = INT64_MIN;  // the last second in which a message from it was dropped
        uint32_t floodSeconds = 0;           // seconds running, up to that one, with messages dropped
        bool sentDropped = false;            // a message to it was dropped in this second
    };
    PeerBudget& BudgetOf(int connectionId);

    ConnectionConfig m_config;
    int m_maxConnections = 1;
    std::string m_listenAddress = "0.0.0.0";
    int m_port = 0;
    int m_batchingDelayMs = 0;
    bool m_remoteAllowed = true;
    bool m_localOnly = false;
    NetHandlers m_handlers;
    _ENetHost* m_host = nullptr;
    std::unordered_map<int, _ENetPeer*> m_peers;  // by connection identifier
    int m_nextConnectionId = 1;                   // never reused, so a stale identifier names nobody
    std::vector<std::shared_ptr<LocalLink>> m_localLinks;
    std::unordered_map<int, PeerBudget> m_budgets;  // by connection identifier
    uint64_t m_droppedMessages = 0;
};

}  // namespace bg
