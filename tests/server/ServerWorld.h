#pragma once
// A host for the server tests: the role world with the host's server and its local client, and a
// record of what the host sends to that client.
#include <memory>
#include <string>
#include <vector>

#include "../world/RoleWorld.h"
#include "engine/Time.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"

namespace bg::test {

class ServerWorld : public RoleWorld {
public:
    ServerWorld() { Time::setMaximumDeltaTime(1.0f); }
    ~ServerWorld() { AttackMgr::Reset(); }

    // What the host sends under msgType, decoded as T, once frames have pumped the transport.
    template <typename T>
    const std::vector<T>& Sent(int16_t msgType) {
        auto list = std::make_shared<std::vector<T>>();
        NetworkMgr::Instance().client()->RegisterHandler(
            msgType, [list](NetMessage& netMsg) { list->push_back(netMsg.ReadMessage<T>()); });
        m_lists.push_back(list);
        return *list;
    }

    HostInbox inbox;

private:
    std::vector<std::shared_ptr<void>> m_lists;
};

}  // namespace bg::test
