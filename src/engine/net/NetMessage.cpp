/*
 * Keeps one handler per message type and runs it, logging what it throws.
 */
#include "engine/net/NetMessage.h"

#include <exception>

#include "engine/Log.h"

namespace bg {

void NetHandlers::Register(int16_t msgType, NetHandler handler) {
    // An empty handler removes the entry, because calling an empty std::function in Dispatch would
    // throw.
    if (handler)
        m_handlers[msgType] = std::move(handler);
    else
        m_handlers.erase(msgType);
}

void NetHandlers::Dispatch(NetMessage& netMsg) const {
    const auto it = m_handlers.find(netMsg.msgType);
    if (it == m_handlers.end()) return;
    const NetHandler handler = it->second;  // the handler may replace itself while it runs
    try {
        handler(netMsg);
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("a message handler failed");
    }
}

}  // namespace bg
