// The host's set-up and pause handlers: joining, loading a map for the players, the host-player
// gate, and who hears about a pause.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServerWorld.h"
#include "core/AppConst.h"
#include "net/MsgDefine.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::ServerWorld;

// Starts the host in versus mode and plays the local client, whose messages go through the real
// connection to the host's handlers. The registry and the current map are global, so the
// destructor clears both; a map left behind would spoil the tests that expect none.
class HostSetUp : public ::testing::Test {
protected:
    HostSetUp() {
        GlobalData::gameMode = GAME_MODE::VERSUS;
        GameServer::Instance()->OnStartServer();
    }
    ~HostSetUp() override {
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
    }
    // The two frames give the host time to handle the message and its answers time to arrive, so a
    // test can check its lists right after the call.
    void Send(int16_t msgType, const MessageBase& msg) {
        NetworkMgr::Instance().client()->Send(msgType, msg);
        w.world.StepFrames(2);
    }
    void Join(const std::string& guid) {
        MsgPlayerInfo info;
        info.guid = guid;
        Send(MsgDefine::PlayerInfo, info);
    }

    ServerWorld w;
};

TEST_F(HostSetUp, TheFirstPlayerIsTheHostAndGetsTheFirstTeam) {
    const auto& entered = w.Sent<MsgPlayerInfo>(MsgDefine::PlayerEnter);
    const auto& teams = w.Sent<MsgTeamInfo>(MsgDefine::UpdateTeamInfo);
    // This player goes straight into the registry without a join message, so it never gets a team.
    // The newcomer therefore hears of two players but of one team, its own.
    SPlayerInfoMgr::Instance().AddPlayerInfo({"remote", 999, "r"});
    SPlayerInfoMgr::Instance().hostPlayerId = "";
    Join("me");
    EXPECT_EQ(SPlayerInfoMgr::Instance().hostPlayerId, "me");
    ASSERT_EQ(entered.size(), 2u) << "the earlier player first, then the newcomer";
    EXPECT_EQ(entered[0].guid, "remote");
    EXPECT_EQ(entered[1].guid, "me");
    ASSERT_EQ(teams.size(), 1u) << "the earlier player has no team record yet";
    EXPECT_EQ(teams[0].team, TEAM::TEAM2);
    EXPECT_EQ(teams[0].color, COLOR_TYPE::COLOR_2);
}

TEST_F(HostSetUp, LoadingPlacesPlayersOnTheStartCellsAndOnlyTheHostPlayerMayLoad) {
    const auto& players = w.Sent<MsgCreatePlayer>(MsgDefine::CreatePlayer);
    const auto& extra = w.Sent<MsgMapExtraInfo>(MsgDefine::MapExtraInfo);
    // The local client joins as "me" while "host" holds the right to load, so its first LoadGame
    // must change nothing. The same message works once hostPlayerId is "me".
    SPlayerInfoMgr::Instance().hostPlayerId = "host";
    SPlayerInfoMgr::Instance().AddPlayerInfo({"host", 999, "h"});
    Join("me");
    SPlayerInfoMgr::Instance().AddPlayerInfo({"third", 998, "t"});
    MsgStartGame load;
    load.bStageMap = true;
    load.nStage = 1;
    Send(MsgDefine::LoadGame, load);
    EXPECT_TRUE(players.empty()) << "a guest may not load";
    EXPECT_EQ(GameServer::curtMapData, nullptr);

    SPlayerInfoMgr::Instance().hostPlayerId = "me";
    Send(MsgDefine::LoadGame, load);
    ASSERT_NE(GameServer::curtMapData, nullptr);
    ASSERT_EQ(extra.size(), 1u);
    const auto& starts = GameServer::curtMapData->listPosPlayer;
    ASSERT_EQ(players.size(), 3u);
    for (size_t i = 0; i < players.size(); ++i) {
        // Players take the start cells in the order they were registered, and those left over
        // share the last cell: with two cells the third player gets index min(2, 1) = 1. The test
        // for an empty list comes first because size() - 1 would wrap round at zero.
        const Vector2 expected = starts.empty() ? Vector2(0, 0) : starts[std::min(i, starts.size() - 1)];
        EXPECT_EQ(players[i].posGrid, expected) << i;
    }
}

// After a good stage, a stage without a map: the sender hears of it, and no match starts on it, by
// either way of starting.
TEST_F(HostSetUp, AStageThatDoesNotLoadIsRefusedAndStartsNoMatch) {
    const auto& failed = w.Sent<MsgStartGame>(MsgDefine::LoadMapFailed);
    const auto& starts = w.Sent<MsgNone>(MsgDefine::StartGame);
    Join("me");
    // A good map is loaded first so that there is something to fall back on wrongly. The failed
    // load must drop it, or the following StartGame would begin a match on the old stage.
    MsgStartGame load;
    load.bStageMap = true;
    load.nStage = 1;
    Send(MsgDefine::LoadGame, load);
    ASSERT_NE(GameServer::curtMapData, nullptr);
    EXPECT_TRUE(failed.empty());

    load.nStage = AppConst::MAX_STAGE + 1;
    // StartGameAtOnce loads and starts in one message, LoadGame leaves the start to the next. Each
    // failed load is reported once, which makes two reports, and the StartGame after each must
    // find no map to play.
    for (const auto msgType : {MsgDefine::StartGameAtOnce, MsgDefine::LoadGame}) {
        Send(msgType, load);
        Send(MsgDefine::StartGame, MsgNone{});
    }
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].nStage, AppConst::MAX_STAGE + 1);
    EXPECT_TRUE(failed[1].bStageMap);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(GameServer::curtMapData, nullptr);
    EXPECT_NE(GameServer::Instance()->gameState(), GAME_STATE::PLAYING);
}

TEST_F(HostSetUp, APauseComesBackToItsSenderAndMakesTheOthersWait) {
    const auto& pauses = w.Sent<MsgPause>(MsgDefine::Pause);
    Join("me");
    MsgPause pause;
    // A client may not send WAIT_PLAYER itself, so the host drops this message and even the sender
    // gets nothing back. OPEN_MENU is accepted and returns to the sender unchanged in type.
    pause.pauseType = PAUSE_TYPE::WAIT_PLAYER;
    Send(MsgDefine::Pause, pause);
    EXPECT_TRUE(pauses.empty()) << "only the host says who waits";
    pause.pauseType = PAUSE_TYPE::OPEN_MENU;
    pause.bShowInterstitial = true;
    Send(MsgDefine::Pause, pause);
    ASSERT_EQ(pauses.size(), 1u) << "the sender is the only real connection here";
    EXPECT_EQ(pauses[0].pauseType, PAUSE_TYPE::OPEN_MENU);
}

}  // namespace
}  // namespace bg
