/*
 * Exchanges messages with a server in the same process through the two queues of a shared link.
 * Send appends to one queue, Pump empties the other, and the link's open flag decides whether
 * sending is allowed.
 */
#include "engine/net/LocalClient.h"

#include "engine/Log.h"
#include "engine/net/LocalLink.h"
#include "engine/net/NetPacket.h"

namespace bg {

LocalClient::LocalClient(std::shared_ptr<LocalLink> link) : m_link(std::move(link)) {}

LocalClient::~LocalClient() {
    Disconnect();
}

bool LocalClient::isConnected() const {
    return m_link && m_link->open;
}

bool LocalClient::Send(int16_t msgType, const MessageBase& msg, uint8_t) {
    if (!isConnected()) {
        Log::Error("LocalClient.Send error: message {0} not sent, the client is not connected.", msgType);
        return false;
    }
    std::vector<uint8_t> packet;
    std::string error;
    if (!FramePacket(msgType, msg, packet, error)) {
        Log::Error("LocalClient.Send error: message {0} not sent: {1}.", msgType, error);
        return false;
    }
    // The frame carries the type beside the body, so the packet's two leading bytes are cut off.
    packet.erase(packet.begin(), packet.begin() + 2);
    m_link->toServer.push_back({msgType, std::move(packet)});
    return true;
}

void LocalClient::Disconnect() {
    // Makes a repeated call harmless: the server's queue gets one Disconnect frame, behind the
    // messages already sent.
    if (!isConnected()) return;
    m_link->open = false;
    m_link->toServer.push_back({TransportMsg::Disconnect, {}});
}

void LocalClient::Shutdown() {
    Disconnect();
    m_link.reset();
    m_handlers.Clear();
}

void LocalClient::Pump() {
    if (!m_link) return;
    // What arrives while these are handled waits for the next pump.
    std::deque<LocalFrame> frames;
    // Handlers may send or shut down while the loop runs, since it walks a local queue.
    frames.swap(m_link->toClient);
    for (const LocalFrame& frame : frames)
        Deliver(frame.msgType, frame.body);
}

}  // namespace bg
