#pragma once
// A client of a transport server: the remote client over ENet or the local client of the host device.
// Handlers run while the transport is pumped: once per frame, and between frames when a packet arrives.
#include <cstdint>
#include <memory>

#include "engine/net/ConnectionConfig.h"
#include "engine/net/NetMessage.h"

struct _ENetHost;

namespace bg {

class NetClient {
public:
    virtual ~NetClient() = default;
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Messages from the host, and the transport's notifications (TransportMsg). Registering again
    // replaces the handler.
    void RegisterHandler(int16_t msgType, NetHandler handler) {
        m_handlers.Register(msgType, std::move(handler));
    }
    // A game message's handler, given the record the host sends under that identifier.
    template <typename ToHost, typename ToClient, typename Fn>
    void RegisterHandler(MsgId<ToHost, ToClient> id, Fn handler) {
        m_handlers.Register(id, MakeNetHandler<typename MsgColumn<ToClient>::Record>(std::move(handler)));
    }
    void UnregisterHandler(int16_t msgType) { m_handlers.Unregister(msgType); }

    virtual bool isConnected() const = 0;
    // Sends to the host on a channel of the configuration (0: reliable and ordered, where every game
    // message goes). False (logged) when not connected or when the message cannot be written.
    virtual bool Send(int16_t msgType, const MessageBase& msg, uint8_t channel = 0) = 0;
    // The same for a game message: msg must be the record clients send under that identifier.
    template <typename ToHost, typename ToClient, typename M>
    bool Send(MsgId<ToHost, ToClient> id, const M& msg, uint8_t channel = 0) {
        CheckMsgRecord<MsgColumn<ToHost>, M>();
        return Send(id.value, static_cast<const MessageBase&>(msg), channel);
    }
    // 0 sends every message at once; otherwise messages leave with the next pump.
    virtual void SetBatchingDelay(int milliseconds) = 0;
    // Closes the connection; the host is told. The client raises no notification of its own.
    virtual void Disconnect() = 0;
    // Disconnects and releases the connection; handlers are dropped.
    virtual void Shutdown() = 0;

    // Delivers what has arrived. Called by NetTransport::Pump.
    virtual void Pump() = 0;
    // The ENet host whose socket the transport waits on between frames; none for a local client.
    virtual _ENetHost* enetHost() const { return nullptr; }

protected:
    // The client's one connection, to the host, as handlers see it.
    static constexpr int kHostConnectionId = 0;

    NetClient() = default;
    void Deliver(int16_t msgType, std::span<const uint8_t> body) {
        NetMessage netMsg(msgType, kHostConnectionId, body);
        m_handlers.Dispatch(netMsg);
    }

    NetHandlers m_handlers;
};

}  // namespace bg
