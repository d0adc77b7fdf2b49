// A match on the host with its local client, every handler of both sides in place, stepped frame
// by frame: what one side decides, the other sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ServerWorld.h"
#include "ai/findpath/AutoFindPath.h"
#include "core/AppConst.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "net/MsgDefine.h"
#include "server/GameServer.h"
#include "server/ServerMessage.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"

namespace bg {
namespace {

using test::ServerWorld;

const std::string kBomber = ServerWorld::Kind(
    "BomberMan", R"("m_roleType": 62, "m_templateBomb": "Prefab/Bomb", "m_bombLenSelf": 2)");

// Builds a started match before the test body runs: one hero at (2, 2) and one enemy called coin
// at (7, 5), which the bomb tests leave out of reach unless they move it. The member initialisers
// run before the constructor body, so w and its world exist by the time the hero is created.
class HostAndClient : public ::testing::Test {
protected:
    explicit HostAndClient(GAME_MODE mode = GAME_MODE::STAGE) {
        GlobalData::gameMode = mode;
        // The cast gives null if the created role is no BomberMan. Fatal assertions cannot be used
        // in a constructor, so the tests that use hero check it first.
        hero = dynamic_cast<BomberMan*>(w.CreateHostHero({2, 2}, 60));
        heroId = GlobalData::HeroId;
        w.Spawn(ServerWorld::Kind("Role", R"("m_roleType": 54)"), {7, 5}, "coin");
        w.StartMatch();
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string heroId;
    BomberMan* hero = nullptr;
};

TEST_F(HostAndClient, HeroDiesInItsOwnBlastLosesALifeAndIsRebornInvincibleWhereItDied) {
    ASSERT_TRUE(hero);
    hero->SetBomb();
    // A lay is a round trip: the request goes to the host and the bomb comes back, so the client's
    // bomb count is read a few frames later and not straight after SetBomb.
    w.world.StepFrames(3);
    ASSERT_EQ(hero->GetLeftBombNum(), 0) << "the relayed lay made the bomb on the client";
    w.world.Step(3.3);
    EXPECT_FALSE(hero->isAlive()) << "the host's bomb went off and its fire reached the hero";
    EXPECT_EQ(server->GetLife(heroId), 2);
    // The host drops its role at the death itself, while the client's role stays until the death
    // has been played. That is why the two sides are checked separately, before and after the next
    // step.
    EXPECT_EQ(server->GetRole(heroId), nullptr);

    w.world.Step(2.5);  // the death is played, then reported by the host device
    // Looked up again by id, because the reborn bomber need not be the object that hero points to.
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
    // Shoe and wall share the cell next to the hero's, so the blast from (2, 2) reaches the wall
    // and the shoe comes free once it is gone.
    w.map->CreateMapItem({3, 2}, MAP_ITEM::ITEM_SHOE);
    w.map->CreateMapItem({3, 2}, MAP_ITEM::WALL);
    hero->SetBomb();
    w.world.StepFrames(3);
    hero->SetPosition(MapUtility::Grid2World({2, 6}));  // out of the blast
    w.world.Step(3.5);
    ASSERT_TRUE(hero->isAlive());
    EXPECT_FALSE(w.map->HasBlockItem({3, 2})) << "the host relayed the wall's destruction";
    // Placing the hero on the cell saves walking there. The frames after it let the pickup be
    // decided on the host and reach the client, and both copies of the hero are then checked.
    hero->SetPosition(MapUtility::Grid2World({3, 2}));
    w.world.StepFrames(3);
    EXPECT_TRUE(hero->HasItem(MAP_ITEM::ITEM_SHOE));
    EXPECT_TRUE(server->GetRole(heroId)->HasItem(MAP_ITEM::ITEM_SHOE));
    EXPECT_EQ(w.map->GetHideItem({3, 2}), nullptr);
}

TEST_F(HostAndClient, TheHerosBombKillsTheLastEnemyScoresAndTurnsTheKillIntoGold) {
    ASSERT_TRUE(hero);
    // This pointer is good only until the death has been played. After the second step the
    // registry no longer holds the coin, so the test asks for it by name there instead of reading
    // through the pointer.
    Role* coin = RoleMgr::Instance().GetRole("coin");
    coin->SetPosition(MapUtility::Grid2World({4, 2}));  // in the blast's reach
    hero->SetBomb();
    w.world.StepFrames(3);
    hero->SetPosition(MapUtility::Grid2World({2, 6}));
    w.world.Step(3.5);
    ASSERT_TRUE(hero->isAlive());
    EXPECT_FALSE(coin->isAlive());
    int score = 0, kills = 0;
    Game::Instance()->GetScore(score, kills);
    EXPECT_EQ(score, 30) << "the host's credit reached the client";
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING) << "the coin counts while its death is played";

    w.world.Step(2.5);
    EXPECT_EQ(RoleMgr::Instance().GetRole("coin"), nullptr);
    // The game is over only now: the dying coin still counted as an enemy after the first step,
    // and its removal is what leaves none.
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
    EXPECT_TRUE(GlobalData::isWin);
    EXPECT_EQ(GlobalData::normalGold, 20) << "one kill's gold";
}

// The hero walks right along its lane past a balloon that stands still: one in the same lane costs a
// life where the two models meet, one in the next lane never touches.
TEST_F(HostAndClient, ABalloonHurtsWhereItsModelMeetsTheHerosAndNotFromTheNextLane) {
    ASSERT_TRUE(hero);
    struct Case {
        const char* what;
        Vector2 balloonCell;
        bool touched;
    };
    // The order matters. The harmless case runs first and expects 3 lives; the touching one costs
    // a life and expects 2. A case added after it would start with a dead hero.
    const Case cases[] = {
        {"side by side in the next lane", {6, 3}, false},
        {"head-on in one lane", {6, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Role* balloon = w.SpawnAsset("Prefab/Balloon", c.balloonCell, c.what);
        ASSERT_TRUE(balloon);
        // The spawned balloon gets its host-side role here, under the case's description, which
        // doubles as its id.
        server->GenerateServerRole(c.what, nullptr);
        // Touching starts at the sum of both radii. In the next lane the gap never falls below 1,
        // so a sum under 1 keeps that pass harmless, while in the same lane the gap shrinks until
        // it reaches the sum.
        const float meet = hero->touchRadius() + balloon->touchRadius();
        EXPECT_GT(meet, 0.5f) << "the models are wider than the old touch distance";
        EXPECT_LT(meet, 1.0f) << "and narrower than a lane";
        hero->SetPosition(MapUtility::Grid2World({2, 2}));
        hero->Move(Vector2(1, 0));
        float gapAtDeath = -1;
        for (int frame = 0; frame < 60 * 4 && hero->isAlive(); ++frame) {
            w.world.StepFrames(1);
            const Vector3 d = balloon->transform().position() - hero->transform().position();
            // Taken on the ground plane, without height, in the one frame where the hero is first
            // seen dead, as the loop then ends. It stays -1 if the hero survives.
            if (!hero->isAlive()) gapAtDeath = std::sqrt(d.x * d.x + d.z * d.z);
        }
        EXPECT_EQ(!hero->isAlive(), c.touched);
        EXPECT_EQ(server->GetLife(heroId), c.touched ? 2 : 3);
        if (c.touched) {
            // The host decides one frame after the step that closed the gap.
            EXPECT_LE(gapAtDeath, meet);
            // Allows for the distance walked before the host decides. A leftover -1 fails here
            // too, because the sum of the radii is above 0.5.
            EXPECT_GT(gapAtDeath, meet - 0.15f) << "hurt when the models meet, not once they overlap";
        } else {
            EXPECT_GT(hero->posGrid().x, 6) << "it walked past";
            // The hero stops and the balloon is removed, so the next case starts with just its own
            // balloon in the lane.
            hero->StopMove();
            RoleMgr::Instance().DelRole(c.what);
            w.world.StepFrames(2);
        }
    }
}

class EndlessHostAndClient : public HostAndClient {
protected:
    // The mode goes through the base constructor because that constructor already starts the
    // match; setting it in this body would come too late.
    EndlessHostAndClient() : HostAndClient(GAME_MODE::ENDLESS) {}
};

// Two map enemies die together; once their deaths are played they come back one at a time, never
// two within a second, each with a host-side role of its own.
TEST_F(EndlessHostAndClient, DeadMapEnemiesAreRebornAtMostOncePerSecond) {
    Random::Seed(7);
    auto& map = *GameServer::curtMapData;
    // Each enemy is entered in the map data first, since CreateEnemy is given the entry that
    // GetRoleData finds for its id.
    for (const auto& [guid, cell] : {std::pair<const char*, Vector2>{"c1", {6, 1}}, {"c2", {6, 5}}}) {
        map.AddRole({guid, cell, ROLE_TYPE::Coin, 0, 0, 0});
        ServerMessage::CreateEnemy(*map.GetRoleData(guid));
    }
    w.world.StepFrames(2);
    server->GenerateServerRole();
    ASSERT_NE(server->GetRole("c1"), nullptr);
    ASSERT_NE(server->GetRole("c2"), nullptr);
    // Explosions are put straight on both cells in the same frame, without a bomb or fuse, so the
    // two deaths coincide and both enemies are due back together.
    AttackMgr::AddExplodePos({6, 1}, TEAM::TEAM1, heroId, DIR::NONE);
    AttackMgr::AddExplodePos({6, 5}, TEAM::TEAM1, heroId, DIR::NONE);
    w.world.StepFrames(2);
    ASSERT_EQ(server->GetRole("c1"), nullptr);
    ASSERT_EQ(server->GetRole("c2"), nullptr);

    std::vector<double> reborn;
    std::set<std::string> back;
    for (int frame = 0; frame < 60 * 12 && back.size() < 2; ++frame) {
        w.world.StepFrames(1);
        for (const char* guid : {"c1", "c2"}) {
            const Role* role = RoleMgr::Instance().GetRole(guid);
            // The insert stands last, so an id is recorded only once it is alive on the client and
            // has a host role, and its time is stored just once. Two rebirths in one frame would
            // give a difference of 0 and fail the check below.
            if (role && role->isAlive() && server->GetRole(guid) && back.insert(guid).second)
                reborn.push_back(Time::time());
        }
    }
    ASSERT_EQ(back.size(), 2u) << "both came back";
    EXPECT_GE(reborn[1] - reborn[0], 1.0 - 1e-6);
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING) << "the clock never ends it";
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
        // Kept once true, since the follower may be idle again when the loop ends.
        followed = followed || follower->IsMoving();
        // Counted in cells along both axes: from (6, 5) the distance starts at 4 + 3 = 7. The 240
        // steps make 4 seconds, enough for 8 cells at speed 2, which leaves little room for
        // detours.
        const Vector2 d = enemy->posGrid() - Vector2(2, 2);  // the hero stands still there
        nearest = std::min(nearest, std::fabs(d.x) + std::fabs(d.y));
    }
    EXPECT_TRUE(followed) << "the planned path came back from the host and was followed";
    EXPECT_EQ(enemy->moveIntent(), AppConst::IntentPursue);
    EXPECT_LE(nearest, 1.0f) << "seven cells in four seconds at two cells a second";
}

}  // namespace
}  // namespace bg
