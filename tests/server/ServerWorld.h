#pragma once
// A host for the server tests: the role world with the host's server and its local client, and a
// record of what the host sends to that client.
#include <memory>
#include <string>
#include <vector>

#include "../world/RoleWorld.h"
#include "NetTestSupport.h"
#include "engine/Time.h"
#include "net/ConnectMgr.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "server/NetworkSetup.h"

namespace bg::test {

class ServerWorld : public RoleWorld {
public:
    ServerWorld() { Time::setMaximumDeltaTime(1.0f); }
    ~ServerWorld() { AttackMgr::Reset(); }

    // The game's own host in place of the bare inbox: the match loop and both handler sets, on a
    // free loopback port. What Sent recorded before this is lost with the inbox's client.
    bool CreateHost() {
        InstallGameNetworking();
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        NetworkMgr::Instance().setServerPort(FreePorts(40000 + static_cast<int>(getpid() % 20000)));
        return ConnectMgr::Instance().CreateHost();
    }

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
