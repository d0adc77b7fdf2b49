// A match on the host with its local client, every handler of both sides in place, stepped frame
// by frame: what one side decides, the other sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ServerWorld.h"
#include "ai/findpath/AutoFindPath.h"
#include "core/AppConst.h"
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

// An enemy whose behaviour slot carries a pursuing variant, attached switched off.
const std::string kPursuer = R"({"name": "Pursuer", "components": [{"type": "BehaviourSlot",
    "m_pathFollower": "AutoFindPath", "m_behaviour": "ActionBalloon", "m_behaviourFields":
    {"m_enablePursueEnemy": true, "m_dstnPursueEnemy": 9, "m_proChangeDir": 0}},
    {"type": "Rigidbody"}, {"type": "NormalMove", "m_moveSpeed": 2},
    {"type": "BoxCollider", "m_size": [0.8, 0.8, 0.8]}, {"type": "Animator"},
    {"type": "Role", "m_roleType": 52}]})";

TEST_F(HostAndClient, StartedPursuerWalksARelayedPathToTheHero) {
    ASSERT_TRUE(hero);
    Role* enemy = w.Spawn(kPursuer, {6, 5}, "pursuer");
    ASSERT_TRUE(enemy);
    const AutoFindPath* follower = enemy->findPath();
    ASSERT_TRUE(follower);
    w.world.Step(0.5);
    EXPECT_EQ(enemy->posGrid(), Vector2(6, 5)) << "behaviours stay off until the host starts them";
    EXPECT_FALSE(enemy->isMoving());

    NetworkMgr::Instance().server().SendToAll(MsgDefine::StartRoleBehaviour, MsgNone{});
    bool followed = false;
    float nearest = 99;
    for (int frame = 0; frame < 240; ++frame) {
        w.world.Step(1.0 / 60);
        followed = followed || follower->IsMoving();
        const Vector2 d = enemy->posGrid() - Vector2(2, 2);  // the hero stands still there
        nearest = std::min(nearest, std::fabs(d.x) + std::fabs(d.y));
    }
    EXPECT_TRUE(followed) << "the planned path came back from the host and was followed";
    EXPECT_EQ(enemy->moveIntent(), AppConst::IntentPursue);
    EXPECT_LE(nearest, 1.0f) << "seven cells in four seconds at two cells a second";
}

}  // namespace
}  // namespace bg
