// A match on the host with its local client, every handler of both sides in place, stepped frame
// by frame: what one side decides, the other sees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServerWorld.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/MsgDefine.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"

namespace bg {
namespace {

using test::ServerWorld;

const std::string kBomber = ServerWorld::Kind(
    "BomberMan", R"("m_roleType": 62, "m_templateBomb": "Prefab/Bomb", "m_bombLenSelf": 2)");

class HostAndClient : public ::testing::Test {
protected:
    HostAndClient() {
        GlobalData::gameMode = GAME_MODE::STAGE;
        server->OnStartServer();
        NetClient& client = *NetworkMgr::Instance().client();
        ClientMessage::Instance().RegisterMessage(client);
        ClientGameMessage::Instance().RegisterMessage(client);
        // The client announces itself on its connection, as the host player.
        w.world.StepFrames(2);
        heroId = GlobalData::HeroId;
        auto map = std::make_shared<MapData>();
        map->playTime = 60;
        GameServer::curtMapData = map;
        hero = dynamic_cast<BomberMan*>(
            Game::Instance()->CreatePlayer(heroId, {2, 2}, ROLE_TYPE::Bomber_Normal, {}));
        w.Spawn(ServerWorld::Kind("Role", R"("m_roleType": 54)"), {7, 5}, "coin");
        server->StartGame();
        w.world.StepFrames(1);
        server->GenerateServerRole();
    }
    ~HostAndClient() override {
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string heroId;
    BomberMan* hero = nullptr;
};

TEST_F(HostAndClient, HeroDiesInItsOwnBlastLosesALifeAndIsRebornInvincibleWhereItDied) {
    ASSERT_TRUE(hero);
    hero->SetBomb();
    w.world.StepFrames(3);
    ASSERT_EQ(hero->GetLeftBombNum(), 0) << "the relayed lay made the bomb on the client";
    w.world.Step(3.3);
    EXPECT_FALSE(hero->isAlive()) << "the host's bomb went off and its fire reached the hero";
    EXPECT_EQ(server->GetLife(heroId), 2);
    EXPECT_EQ(server->GetRole(heroId), nullptr);

    w.world.Step(2.5);  // the death is played, then reported by the host device
    Role* reborn = RoleMgr::Instance().GetRole(heroId);
    ASSERT_NE(reborn, nullptr);
    EXPECT_TRUE(reborn->isAlive());
    EXPECT_EQ(reborn->posGrid(), Vector2(2, 2));
    EXPECT_EQ(reborn->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE_BORN);
    ASSERT_NE(server->GetRole(heroId), nullptr);
    EXPECT_EQ(server->GetRole(heroId)->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE_BORN);
    EXPECT_EQ(Game::Instance()->GetLife(), 2);
}

TEST_F(HostAndClient, HeroBreaksAWallAndPicksUpTheItemUnderIt) {
    ASSERT_TRUE(hero);
    w.map->CreateMapItem({3, 2}, MAP_ITEM::ITEM_SHOE);
    w.map->CreateMapItem({3, 2}, MAP_ITEM::WALL);
    hero->SetBomb();
    w.world.StepFrames(3);
    hero->SetPosition(MapUtility::Grid2World({2, 6}));  // out of the blast
    w.world.Step(3.5);
    ASSERT_TRUE(hero->isAlive());
    EXPECT_FALSE(w.map->HasBlockItem({3, 2})) << "the host relayed the wall's destruction";
    hero->SetPosition(MapUtility::Grid2World({3, 2}));
    w.world.StepFrames(3);
    EXPECT_TRUE(hero->HasItem(MAP_ITEM::ITEM_SHOE));
    EXPECT_TRUE(server->GetRole(heroId)->HasItem(MAP_ITEM::ITEM_SHOE));
    EXPECT_EQ(w.map->GetHideItem({3, 2}), nullptr);
}

}  // namespace
}  // namespace bg
