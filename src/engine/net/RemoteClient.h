#pragma once
// A client that reaches a host over the network (ENet). The outcome of Connect arrives later as the
// transport's Connect or Disconnect notification.
#include <memory>
#include <string>

#include "engine/net/NetClient.h"

struct _ENetHost;
struct _ENetPeer;

namespace bg {

class RemoteClient final : public NetClient {
public:
    // Made through NetTransport, which pumps it.
    static std::shared_ptr<RemoteClient> Create();
    ~RemoteClient() override;

    // Applies to the next Connect.
    void Configure(const ConnectionConfig& config, int maxConnections);
    // Starts connecting to a numeric IPv4 address. False (logged) when the attempt cannot start; the
    // Disconnect notification then follows with the next pump, as for an attempt that times out.
    bool Connect(const std::string& address, int port);

    bool isConnected() const override { return m_connected; }
    using NetClient::Send;
    bool Send(int16_t msgType, const MessageBase& msg, uint8_t channel = 0) override;
    void SetBatchingDelay(int milliseconds) override { m_batchingDelayMs = milliseconds; }
    // The host is told the client leaves.
    void Disconnect() override;
    // Goes silent without a word, as a device that dies or loses its network: the host notices only
    // by its time-out.
    void Abandon();
    void Shutdown() override;
    void Pump() override;
    _ENetHost* enetHost() const override { return m_host; }

private:
    RemoteClient() = default;
    void CloseHost();

    ConnectionConfig m_config;
    int m_maxConnections = 1;
    int m_batchingDelayMs = 0;
    _ENetHost* m_host = nullptr;
    _ENetPeer* m_peer = nullptr;
    bool m_connected = false;
    bool m_attemptFailed = false;
};

}  // namespace bg
