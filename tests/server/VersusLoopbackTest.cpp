// A VERSUS match on the game's own host: the host player on its local client, two more players on
// remote clients over loopback ENet, each on a team of its own. What every side is told when a team
// runs out of lives, when the last team stands and when the time is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "RemotePlayer.h"
#include "ServerWorld.h"
#include "engine/platform/Files.h"
#include "map/MapDataMgr.h"
#include "net/MsgDefine.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::PumpUntil;
using test::ServerWorld;
using OVER_TYPE = MsgGameOver::OVER_TYPE;

// Another device's player, noting lives, scores and the end of the match.
struct RemotePlayer : test::RemotePlayer {
    RemotePlayer(std::string id, int port) : test::RemotePlayer(std::move(id), port) {}
    const std::vector<MsgUpdateLife>& lives = Note(MsgDefine::UpdateLife);
    const std::vector<MsgUpdateScore>& scores = Note(MsgDefine::UpdateScore);
    const std::vector<MsgGameOver>& overs = Note(MsgDefine::GameOver);
};

// Three players on three cells far apart and one coin on an open arena.
MapData Arena(int playTime) {
    MapData map;
    map.mapSize = {9, 7};
    map.listPosPlayer = {{1, 1}, {7, 1}, {1, 5}};
    map.AddRole({"coin", {7, 5}, ROLE_TYPE::Coin, 0, 0, 0});
    map.playTime = playTime;
    return map;
}

class VersusOverLoopback : public ::testing::Test {
protected:
    void SetUpMatch(int playTime) {
        GlobalData::gameMode = GAME_MODE::VERSUS;
        const std::string folder = MapDataMgr::Instance().customMapFolder();
        ASSERT_TRUE(Files::CreateDirectories(folder));
        ASSERT_TRUE(Files::WriteAllText(folder + "arena.txt", Arena(playTime).ToJson()));
        ASSERT_TRUE(w.CreateHost());
        NetworkMgr::Instance().OpenToRemotePlayers();  // as the LAN room does
        w.world.StepFrames(2);                         // the local client joins first: the host player
        host = GlobalData::HeroId;
        hostOvers = &w.Sent<MsgGameOver>(MsgDefine::GameOver);
        for (const char* guid : {"rivalA", "rivalB"}) {
            remotes.push_back(std::make_unique<RemotePlayer>(guid, NetworkMgr::Instance().serverPort()));
            const RemotePlayer& remote = *remotes.back();
            ASSERT_TRUE(PumpUntil([&] { return remote.OwnTeam() != nullptr; })) << guid << " joined";
        }
        a = remotes[0].get();
        b = remotes[1].get();

        test::StartVersusFromHostDevice("arena");
        w.world.StepFrames(3);
        for (const std::string& guid : {host, a->guid, b->guid})
            ASSERT_NE(server->GetRole(guid), nullptr) << guid << " has its host-side role";
        ASSERT_NE(server->GetRole("coin"), nullptr);
    }
    ~VersusOverLoopback() override { GameServer::curtMapData.reset(); }

    // Fire of `team`, laid by `attacker`, on the cell where `guid` stands: a player loses a life.
    void Burn(const std::string& guid, TEAM team, const std::string& attacker) {
        Role* role = RoleMgr::Instance().GetRole(guid);
        ASSERT_NE(role, nullptr) << guid;
        AttackMgr::AddExplodePos(role->posGrid(), team, attacker, DIR::NONE);
        w.world.StepFrames(2);
        ASSERT_EQ(RoleMgr::Instance().GetRole(guid)->isAlive(), false) << guid;
    }
    // Every life of a player, one death at a time: each rebirth waits for the death to be played
    // and for the born invincibility to end.
    void BurnAllLives(const std::string& guid, TEAM team, const std::string& attacker) {
        for (int life = 0; life < 3; ++life) {
            Burn(guid, team, attacker);
            if (life < 2) w.world.Step(2.2 + 3.2);
        }
        EXPECT_EQ(server->GetLife(guid), 0);
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string host;
    const std::vector<MsgGameOver>* hostOvers = nullptr;
    std::vector<std::unique_ptr<RemotePlayer>> remotes;
    RemotePlayer* a = nullptr;
    RemotePlayer* b = nullptr;
};

TEST_F(VersusOverLoopback, EveryJoinerHasATeamOfItsOwnAndTheLastTeamStandingWins) {
    ASSERT_NO_FATAL_FAILURE(SetUpMatch(120));
    EXPECT_EQ(a->OwnTeam()->team, TEAM::TEAM2);
    EXPECT_EQ(b->OwnTeam()->team, TEAM::TEAM3);
    ASSERT_TRUE(PumpUntil([&] { return !a->lives.empty() && !b->lives.empty(); }));
    EXPECT_EQ(a->lives[0].nLife, 3);

    Burn("coin", TEAM::TEAM2, a->guid);  // a kill scores for the remote player who made the fire
    ASSERT_TRUE(PumpUntil([&] { return !a->scores.empty(); }));
    EXPECT_EQ(a->scores[0].guidRole, a->guid);
    EXPECT_EQ(a->scores[0].nScore, 30);
    EXPECT_EQ(a->scores[0].nKillAmount, 1);

    BurnAllLives(b->guid, TEAM::TEAM1, host);
    w.world.Step(0.2);
    ASSERT_TRUE(PumpUntil([&] { return !b->overs.empty(); }));
    EXPECT_EQ(b->overs[0].overType, OVER_TYPE::LOSE);
    EXPECT_EQ(b->overs[0].guids, std::vector<std::string>{b->guid}) << "its own team only";
    std::vector<int32_t> lifeSteps;
    for (const MsgUpdateLife& life : b->lives)
        lifeSteps.push_back(life.nLife);
    EXPECT_EQ(lifeSteps, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING) << "two teams are still in";
    EXPECT_TRUE(hostOvers->empty());

    BurnAllLives(a->guid, TEAM::TEAM1, host);
    w.world.Step(0.2);
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
    ASSERT_EQ(hostOvers->size(), 1u);
    EXPECT_EQ(hostOvers->front().overType, OVER_TYPE::WIN);
    EXPECT_EQ(hostOvers->front().guids, std::vector<std::string>{host});
    ASSERT_TRUE(PumpUntil([&] { return !a->overs.empty(); }));
    EXPECT_EQ(a->overs[0].overType, OVER_TYPE::LOSE);
    EXPECT_EQ(a->overs[0].scores, std::vector<int32_t>{30});
    EXPECT_EQ(a->overs[0].kills, std::vector<int32_t>{1});
    EXPECT_EQ(b->overs.size(), 1u) << "a team that is over hears nothing more";
}

TEST_F(VersusOverLoopback, AtTheTimeOutTheRemoteTeamWithAsManyLivesAndMoreScoreWins) {
    ASSERT_NO_FATAL_FAILURE(SetUpMatch(6));
    Burn("coin", TEAM::TEAM2, a->guid);
    Burn(b->guid, TEAM::TEAM1, host);  // TEAM3 ends with fewer lives
    w.world.Step(5.7);
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING);
    w.world.Step(0.5);
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
    ASSERT_TRUE(PumpUntil([&] { return !a->overs.empty() && !b->overs.empty(); }));
    EXPECT_EQ(a->overs[0].overType, OVER_TYPE::WIN) << "3 lives like the host, and 30 points against 0";
    EXPECT_EQ(a->overs[0].scores, std::vector<int32_t>{30});
    EXPECT_EQ(b->overs[0].overType, OVER_TYPE::LOSE);
    ASSERT_EQ(hostOvers->size(), 1u);
    EXPECT_EQ(hostOvers->front().overType, OVER_TYPE::LOSE);
}

TEST_F(VersusOverLoopback, APlayerWhoLeavesTakesItsTeamOutAndItsRoleOffTheHost) {
    ASSERT_NO_FATAL_FAILURE(SetUpMatch(120));
    b->Leave();
    ASSERT_TRUE(PumpUntil([&] { return SPlayerInfoMgr::Instance().GetPlayerAmount() == 2; }));
    w.world.StepFrames(2);
    EXPECT_EQ(RoleMgr::Instance().GetRole(b->guid), nullptr) << "PlayerLeave reached the host's client";
    EXPECT_EQ(server->GetRole(b->guid), nullptr);
    EXPECT_EQ(server->GetTeamCanDieRoleLife(TEAM::TEAM3), 0);

    BurnAllLives(a->guid, TEAM::TEAM1, host);
    w.world.Step(0.2);
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
    ASSERT_EQ(hostOvers->size(), 1u);
    EXPECT_EQ(hostOvers->front().overType, OVER_TYPE::WIN);
    ASSERT_TRUE(PumpUntil([&] { return !a->overs.empty(); }));
    EXPECT_EQ(a->overs[0].overType, OVER_TYPE::LOSE);
    EXPECT_TRUE(b->overs.empty());
}

}  // namespace
}  // namespace bg
