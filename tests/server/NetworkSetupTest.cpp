// The game's start-up wiring: one call makes CreateHost give a host whose local client registers
// as the host player on both sides, and stopping clears both registries for the next host.
#include <gtest/gtest.h>

#include <string>

#include "ServerWorld.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ConnectMgr.h"
#include "progress/UserDataMgr.h"
#include "server/GameServer.h"
#include "server/NetworkSetup.h"
#include "server/SPlayerInfoMgr.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::ServerWorld;

TEST(NetworkSetup, CreateHostGivesAHostWhoseLocalClientIsTheHostPlayerAndStopClearsBothSides) {
    ServerWorld w;
    InstallGameNetworking();  // a second call changes nothing
    ASSERT_TRUE(w.CreateHost());
    EXPECT_EQ(GameServer::Instance()->gameState(), GAME_STATE::WAITING);
    w.world.StepFrames(2);
    const std::string first = GlobalData::HeroId;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SPlayerInfoMgr::Instance().hostPlayerId, first);
    CPlayerInfo player;
    EXPECT_TRUE(CPlayerInfoMgr::Instance().GetPlayerInfo(first, player)) << "PlayerEnter came back";
    CTeamInfo team;
    ASSERT_TRUE(CPlayerInfoMgr::Instance().GetTeamInfo(first, team));
    EXPECT_EQ(team.team, TEAM::TEAM1);

    ConnectMgr::Instance().StopConnect();
    EXPECT_EQ(GameServer::Instance()->gameState(), GAME_STATE::NONE);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 0);
    EXPECT_TRUE(SPlayerInfoMgr::Instance().hostPlayerId.empty());
    EXPECT_TRUE(CPlayerInfoMgr::Instance().AllPlayerInfo().empty());

    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    w.world.StepFrames(2);
    EXPECT_NE(GlobalData::HeroId, first) << "a new connection is a new player";
    EXPECT_EQ(SPlayerInfoMgr::Instance().hostPlayerId, GlobalData::HeroId);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 1);
    EXPECT_EQ(CPlayerInfoMgr::Instance().AllPlayerInfo().size(), 1u);
}

// A LAN room makes the host again while the start-up host runs: the first is shut down, so that one
// server listens and the registries hold the room's player only, under the stored user name.
TEST(NetworkSetup, ASecondCreateHostReplacesTheFirstAndThePlayerIsKnownByItsStoredName) {
    ServerWorld w;
    ASSERT_TRUE(w.CreateHost());
    w.world.StepFrames(2);
    const std::string first = GlobalData::HeroId;
    CPlayerInfo player;
    ASSERT_TRUE(CPlayerInfoMgr::Instance().GetPlayerInfo(first, player));
    EXPECT_EQ(player.userName, "UnNamed");

    UserDataMgr::Instance().SetUserName("Ann");
    ASSERT_TRUE(ConnectMgr::Instance().CreateHost());
    w.world.StepFrames(2);
    ASSERT_NE(GlobalData::HeroId, first);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 1);
    EXPECT_EQ(SPlayerInfoMgr::Instance().hostPlayerId, GlobalData::HeroId);
    SPlayerInfo host;
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo(GlobalData::HeroId, host));
    EXPECT_EQ(host.userName, "Ann");
    ASSERT_EQ(CPlayerInfoMgr::Instance().AllPlayerInfo().size(), 1u);
    EXPECT_EQ(CPlayerInfoMgr::Instance().AllPlayerInfo()[0].userName, "Ann");
}

}  // namespace
}  // namespace bg
