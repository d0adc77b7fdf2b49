// The game's start-up wiring: one call makes CreateHost give a host whose local client registers
// as the host player on both sides, and stopping clears both registries for the next host.
#include <gtest/gtest.h>

#include <string>

#include "ServerWorld.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ConnectMgr.h"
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

}  // namespace
}  // namespace bg
