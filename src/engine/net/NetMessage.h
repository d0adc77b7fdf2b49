#pragma once
// A received message as its handler sees it, the transport's own notification identifiers, and the
// table of handlers by message type shared by servers and clients.
#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>

#include "engine/net/MessageBase.h"
#include "engine/net/MsgId.h"

namespace bg {

// Identifiers below kFirstUserMsg belong to the transport. It raises them itself; a peer that sends
// one is ignored, so no remote party can fake a connection or disconnection.
struct TransportMsg {
    static constexpr int16_t Connect = 1;     // a connection was made
    static constexpr int16_t Disconnect = 2;  // a connection was lost, or an attempt failed
    static constexpr int16_t Error = 3;       // the transport failed to service its socket
    static constexpr int16_t AddPlayer = 4;   // reserved for a player announcement; not raised
    static constexpr int16_t kFirstUserMsg = 100;
};

class NetMessage {
public:
    NetMessage(int16_t msgType, int connectionId, std::span<const uint8_t> body)
        : msgType(msgType), connectionId(connectionId), m_body(body) {}

    int16_t msgType;
    int connectionId;  // server side: the sender; client side: the connection to the host
    // A server's Disconnect notification: the peer closed the connection itself, rather than being
    // lost (timed out) or closed by the server.
    bool peerLeft = false;

    // The body as a record of kind T, read from its start. The body lives only during the handler.
    template <std::derived_from<MessageBase> T>
    T ReadMessage() const {
        T msg;
        MessageReader reader(m_body);
        msg.Deserialize(reader);
        return msg;
    }
    // A reader over the body, for handlers that read field by field.
    MessageReader reader() const { return MessageReader(m_body); }

private:
    std::span<const uint8_t> m_body;
};

using NetHandler = std::function<void(NetMessage& netMsg)>;

// A handler of a message whose body is a Record: fn(NetMessage&) reads the body itself; fn(Record&,
// NetMessage&) and fn(Record&) get it read.
template <typename Record, typename Fn>
NetHandler MakeNetHandler(Fn fn) {
    if constexpr (std::is_invocable_v<Fn&, NetMessage&>) {
        return NetHandler(std::move(fn));
    } else if constexpr (std::is_invocable_v<Fn&, Record&, NetMessage&>) {
        return [fn = std::move(fn)](NetMessage& netMsg) mutable {
            Record msg = netMsg.ReadMessage<Record>();
            fn(msg, netMsg);
        };
    } else {
        static_assert(std::is_invocable_v<Fn&, Record&>,
                      "the handler takes another record than its message identifier carries");
        return [fn = std::move(fn)](NetMessage& netMsg) mutable {
            Record msg = netMsg.ReadMessage<Record>();
            fn(msg);
        };
    }
}

class NetHandlers {
public:
    // Registering again replaces the handler.
    void Register(int16_t msgType, NetHandler handler);
    void Unregister(int16_t msgType) { m_handlers.erase(msgType); }
    void Clear() { m_handlers.clear(); }
    // Calls the handler of the message's type, if any. A handler that throws is logged; the caller
    // goes on with the next message.
    void Dispatch(NetMessage& netMsg) const;

private:
    std::unordered_map<int16_t, NetHandler> m_handlers;
};

}  // namespace bg
