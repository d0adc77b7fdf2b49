// Enemies in a match on the host with its local client, stepped frame by frame: the host announces
// them from its map record, the client's factory builds them from their shipped templates, the
// start switches their behaviours on, and everything they do travels through the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../server/ServerWorld.h"
#include "ai/rolebehavior/ActionBomber.h"
#include "ai/rolebehavior/ActionBomberThrow.h"
#include "engine/Random.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/MsgDefine.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "server/ServerMessage.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::ServerWorld;

class EnemiesInAMatch : public ::testing::Test {
protected:
    EnemiesInAMatch() {
        Random::Seed(7);
        GlobalData::gameMode = GAME_MODE::STAGE;
        Game::Instance();  // binds the role factory
        server->OnStartServer();
        NetClient& client = *NetworkMgr::Instance().client();
        ClientMessage::Instance().RegisterMessage(client);
        ClientGameMessage::Instance().RegisterMessage(client);
        w.world.StepFrames(2);  // the client announces itself as the host player
        mapData->playTime = 120;
        GameServer::curtMapData = mapData;
    }
    ~EnemiesInAMatch() override {
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
    }

    // As a loaded map's roles are: in the host's record, announced with their role data.
    Role* Announce(ROLE_TYPE type, const Vector2& cell, const std::string& guid, float data1 = 0,
                   float data2 = 0, float data3 = 0) {
        const RoleData roleData{guid, cell, type, data1, data2, data3};
        mapData->AddRole(roleData);
        ServerMessage::CreateEnemy(roleData);
        w.world.StepFrames(2);
        return RoleMgr::Instance().GetRole(guid);
    }
    // The hero, then the start the client asks for: behaviours on, host-side roles a frame later.
    void Start(const Vector2& heroCell) {
        hero = dynamic_cast<BomberMan*>(
            Game::Instance()->CreatePlayer(GlobalData::HeroId, heroCell, ROLE_TYPE::Bomber_Normal, {}));
        ASSERT_TRUE(hero);
        NetworkMgr::Instance().client()->Send(MsgDefine::StartGame, MsgNone{});
        w.world.StepFrames(3);
    }
    // Stones on every cell but the listed ones.
    void KeepOpen(const std::vector<Vector2>& open) {
        const Vector2 size = w.map->GetMapSize();
        for (int y = 0; y < static_cast<int>(size.y); ++y)
            for (int x = 0; x < static_cast<int>(size.x); ++x) {
                const Vector2 cell(static_cast<float>(x), static_cast<float>(y));
                if (std::find(open.begin(), open.end(), cell) == open.end())
                    w.map->CreateMapItem(cell, MAP_ITEM::STONE);
            }
    }
    static std::vector<Vector2> Row(int y, int fromX, int toX) {
        std::vector<Vector2> cells;
        for (int x = fromX; x <= toX; ++x)
            cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
        return cells;
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::shared_ptr<MapData> mapData = std::make_shared<MapData>();
    BomberMan* hero = nullptr;
};

// A plain enemy bomber from its shipped template, tuned to bomb every wall beside it, shut in a
// corridor that a wall closes. Its bomb goes through the host like a player's: relayed, set off by
// the host after its fuse, and the wall's destruction asked for by the host device and relayed.
TEST_F(EnemiesInAMatch, EnemyBomberBreaksTheWallThatShutsItsCorridor) {
    std::vector<Vector2> open = Row(3, 1, 6);
    open.emplace_back(7, 5);  // the hero's cell, out of the corridor's reach
    KeepOpen(open);
    w.map->CreateMapItem({6, 3}, MAP_ITEM::WALL);
    Role* bomber = Announce(ROLE_TYPE::Bomber_Normal, {1, 3}, "bomber");
    ASSERT_TRUE(bomber);
    auto* behaviour = bomber->GetComponent<ActionBomber>();
    ASSERT_TRUE(behaviour);
    const ComponentType* type = ComponentRegistry::Instance().Find("ActionBomber");
    for (const auto& [field, value] :
         {std::pair{"m_proBombWall", 100}, {"m_proSetBombIgnoreWall", 0}, {"m_proChangeDir", 0}})
        type->FindField(field)->set(*behaviour, value);
    Start({7, 5});
    const auto bombAtTheWall = [] { return RoleMgr::Instance().GetBombByPos({5, 3}) != nullptr; };

    // 2.5 cells a second from x = 1.5: the centre of (5, 3) after 1.6 s.
    for (int frame = 0; frame < 60 * 3 && !bombAtTheWall(); ++frame)
        w.world.Step(1.0 / 60);
    ASSERT_TRUE(bombAtTheWall()) << "a bomb was laid on the first arrival next to the wall";
    w.world.Step(2.5);
    EXPECT_TRUE(w.map->HasWall({6, 3})) << "the fuse is still burning";
    w.world.Step(1.0);
    EXPECT_FALSE(bombAtTheWall());
    EXPECT_FALSE(w.map->HasBlockItem({6, 3})) << "the blast reached the wall and the host destroyed it";
    EXPECT_TRUE(bomber->isAlive()) << "its own team's fire spares it";
    EXPECT_NE(server->GetRole("bomber"), nullptr);
    EXPECT_TRUE(hero->isAlive());
}

// The role data of the map's record reaches the behaviour through the client: a configurable
// thrower takes its speed from data1 and its range from data3; a kind whose attributes are fixed
// keeps its template's.
TEST_F(EnemiesInAMatch, RoleDataFromTheMapRecordReachesTheThrowersBehaviour) {
    KeepOpen(Row(3, 1, 8));
    struct Case {
        ROLE_TYPE type;
        float speed;
        float targetX;  // from (1, 3) along the row
    };
    const Case cases[] = {
        {ROLE_TYPE::Bomber_Throw1X, 3.0f, 7},  // 6 ahead; its template's 15 would reach the row's end, 8
        {ROLE_TYPE::Bomber_Throw1, 2.5f, 5},   // the template's speed and range of 4
    };
    for (const Case& c : cases) {
        const std::string guid(EnumName(c.type));
        Role* role = Announce(c.type, {1, 3}, guid, 3.0f, 2.0f, 6.9f);
        ASSERT_TRUE(role) << guid;
        auto* behaviour = role->GetComponent<ActionBomberThrow1>();
        ASSERT_TRUE(behaviour) << guid;
        role->Move(DIR::RIGHT);  // relayed by the host like any intent
        w.world.StepFrames(3);
        ASSERT_EQ(role->dir4(), DIR::RIGHT) << guid;
        EXPECT_FLOAT_EQ(role->moveSpeed(), c.speed) << guid;
        const auto target = behaviour->FindThrowTarget();
        ASSERT_TRUE(target) << guid;
        EXPECT_EQ(*target, Vector2(c.targetX, 3)) << guid;
        Destroy(&role->gameObject());
        w.world.StepFrames(1);
    }
}

}  // namespace
}  // namespace bg
