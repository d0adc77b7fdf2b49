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
#include "server/GameServer.h"
#include "server/NetworkSetup.h"
#include "server/SPlayerInfoMgr.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg::test {

class ServerWorld : public RoleWorld {
public:
    ServerWorld() { Time::setMaximumDeltaTime(1.0f); }
    ~ServerWorld() {
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
        AttackMgr::Reset();
    }

    // The game's own host in place of the bare inbox: the match loop and both handler sets, on a
    // free loopback port. What Sent recorded before this is lost with the inbox's client.
    bool CreateHost() {
        InstallGameNetworking();
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        NetworkMgr::Instance().setServerPort(FreePorts(40000 + static_cast<int>(getpid() % 20000)));
        return ConnectMgr::Instance().CreateHost();
    }

    // On the game's own host, the host player's bomber on an open map of playTime seconds.
    Role* CreateHostHero(Vector2 cell, int playTime) {
        if (!CreateHost()) return nullptr;
        world.StepFrames(2);  // the local client announces itself as the host player
        auto map = std::make_shared<MapData>();
        map->playTime = playTime;
        GameServer::curtMapData = map;
        return Game::Instance()->CreatePlayer(GlobalData::HeroId, cell, ROLE_TYPE::Bomber_Normal, {});
    }

    // The match started as the host starts one; its host-side roles follow a frame later.
    void StartMatch() {
        GameServer::Instance()->StartGame();
        world.StepFrames(1);
        GameServer::Instance()->GenerateServerRole();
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
