#pragma once
// A headless match world for the role tests: an open map view, roles built from inline templates
// (so the registered template fields are exercised), and a host inbox that records the intents
// this device sends.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/net/NetServer.h"
#include "move/MapUtility.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "world/MapLayer.h"
#include "world/Role.h"
#include "world/RoleMgr.h"

namespace bg::test {

// The host's server with this device's local client connected to it; what the client sends is
// decoded into the lists that Capture hands out, once frames have pumped the transport.
class HostInbox {
public:
    HostInbox() {
        NetworkMgr& network = NetworkMgr::Instance();
        network.server().SetListenAddress("127.0.0.1");
        // Each test process takes the first free port from a base of its own.
        const int base = 20000 + static_cast<int>(getpid() % 20000);
        bool listening = false;
        for (int port = base; !listening && port < base + 200; ++port)
            listening = network.server().Listen(port);
        EXPECT_TRUE(listening);
        EXPECT_TRUE(network.StartupLocalClient());
    }
    ~HostInbox() {
        NetworkMgr::Instance().StopClient();
        NetworkMgr::Instance().StopServer();
    }

    template <typename T>
    const std::vector<T>& Capture(int16_t msgType) {
        auto list = std::make_shared<std::vector<T>>();
        NetworkMgr::Instance().server().RegisterHandler(
            msgType, [list](NetMessage& netMsg) { list->push_back(netMsg.ReadMessage<T>()); });
        m_lists.push_back(list);
        return *list;
    }

private:
    std::vector<std::shared_ptr<void>> m_lists;
};

class RoleWorld {
public:
    explicit RoleWorld(Vector2 size = {9, 7}) {
        map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        map->OnInitCustomMap(size, GROUND_TYPE::TYPE1);
    }

    // A scene object from an inline template, standing on the cell's centre, its role registered.
    template <typename T = Role>
    T* Spawn(const std::string& templateJson, const Vector2& cell, const std::string& guid,
             TEAM team = TEAM::NEUTRAL) {
        auto tmpl = Template::Parse(templateJson, "inline template");
        EXPECT_TRUE(tmpl) << templateJson;
        if (!tmpl) return nullptr;
        return Place<T>(*tmpl, cell, guid, team);
    }
    // The same from a shipped template.
    template <typename T = Role>
    T* SpawnAsset(const std::string& path, const Vector2& cell, const std::string& guid,
                  TEAM team = TEAM::NEUTRAL) {
        auto tmpl = Resources::LoadTemplate(path);
        EXPECT_TRUE(tmpl) << path;
        if (!tmpl) return nullptr;
        return Place<T>(*tmpl, cell, guid, team);
    }

    // Component lists of the usual kinds, with extra fields for the role class.
    static std::string Kind(const std::string& roleClass, const std::string& fields,
                            const std::string& move = R"({"type": "NormalMove", "m_moveSpeed": 2})") {
        return R"({"name": ")" + roleClass + R"(", "components": [{"type": "Rigidbody"}, )" + move +
               R"(, {"type": "BoxCollider", "m_size": [0.8, 0.8, 0.8]}, {"type": "Animator"}, {"type": ")" +
               roleClass + "\"" + (fields.empty() ? "" : ", " + fields) + "}]}";
    }

    TestWorld world;
    MapLayer* map = nullptr;

private:
    template <typename T>
    T* Place(const Template& tmpl, const Vector2& cell, const std::string& guid, TEAM team) {
        SceneObject* go = Instantiate(tmpl);
        go->transform().setPosition(MapUtility::Grid2World(cell));
        T* role = go->GetComponent<T>();
        EXPECT_TRUE(role) << "no such role class in the template";
        if (!role) return nullptr;
        role->setGuid(guid);
        role->setTeam(team);
        RoleMgr::Instance().AddRole(role);
        map->AddBlockObject(cell, role);
        return role;
    }
};

}  // namespace bg::test
