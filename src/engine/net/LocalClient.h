#pragma once
// The host device's own client: it exchanges messages with its server through in-process queues,
// without sockets. Made by NetServer::ConnectLocalClient.
#include <memory>

#include "engine/net/NetClient.h"

namespace bg {

struct LocalLink;

class LocalClient final : public NetClient {
public:
    explicit LocalClient(std::shared_ptr<LocalLink> link);
    ~LocalClient() override;

    bool isConnected() const override;
    using NetClient::Send;
    bool Send(int16_t msgType, const MessageBase& msg, uint8_t channel = 0) override;
    // In-process messages always leave at once.
    void SetBatchingDelay(int) override {}
    void Disconnect() override;
    void Shutdown() override;
    void Pump() override;

private:
    std::shared_ptr<LocalLink> m_link;
};

}  // namespace bg
