// Team records: the team and colour a newcomer gets, list positions of the choices, and the
// host's player registry.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "core/AppConst.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"

namespace bg {
namespace {

// Team and colour both follow from the joining number but run out at different points: with four
// teams and five colours, player 5 in versus is back on TEAM1 yet still gets COLOR_5.
TEST(TeamInfo, NewcomersGetTeamsInVersusAndColoursByJoiningOrder) {
    struct Case {
        int nPlayer;
        bool versus;
        TEAM team;
        COLOR_TYPE color;
    };
    // Past the last choice the first one is given, without wrapping round: player 6 gets TEAM1,
    // where counting modulo four would give TEAM2.
    const Case cases[] = {
        {1, true, TEAM::TEAM1, COLOR_TYPE::COLOR_1}, {2, true, TEAM::TEAM2, COLOR_TYPE::COLOR_2},
        {4, true, TEAM::TEAM4, COLOR_TYPE::COLOR_4}, {5, true, TEAM::TEAM1, COLOR_TYPE::COLOR_5},
        {6, true, TEAM::TEAM1, COLOR_TYPE::COLOR_1}, {3, false, TEAM::TEAM1, COLOR_TYPE::COLOR_3},
    };
    for (const Case& c : cases) {
        const STeamInfo info = TeamInfoUtility::AssignTeam("p", c.nPlayer, c.versus);
        EXPECT_EQ(info.team, c.team) << c.nPlayer;
        EXPECT_EQ(info.color, c.color) << c.nPlayer;
        EXPECT_EQ(info.roleType, ROLE_TYPE::Balloon);
    }
}

// Positions count from 0, so TEAM3 is 2 and 3 is the last team. NEUTRAL has no position of its own
// and reads as 0.
TEST(TeamInfo, ListPositionsOutOfRangeGiveTheFirstChoice) {
    EXPECT_EQ(TeamInfoUtility::Value2Team(4), TEAM::TEAM1);
    EXPECT_EQ(TeamInfoUtility::Value2Team(-1), TEAM::TEAM1);
    EXPECT_EQ(TeamInfoUtility::Value2Team(3), TEAM::TEAM4);
    EXPECT_EQ(TeamInfoUtility::Team2Value(TEAM::NEUTRAL), 0);
    EXPECT_EQ(TeamInfoUtility::Team2Value(TEAM::TEAM3), 2);
    EXPECT_EQ(TeamInfoUtility::Value2ColorType(5), COLOR_TYPE::COLOR_1);
    EXPECT_EQ(TeamInfoUtility::Value2Color(2), AppConst::COLOR_3);
    EXPECT_EQ(TeamInfoUtility::Value2Color(4), AppConst::COLOR_1);
}

TEST(PlayerRegistry, DuplicatesAreRefusedAndLeavingForgetsTheTeam) {
    test::LogCapture log;
    SPlayerInfoMgr& players = SPlayerInfoMgr::Instance();
    players.AddPlayerInfo({"a", 1, "A"});
    // Either key alone is enough for a refusal: "b" reuses number 1, and the second "a" comes with
    // an unused 2. Each refusal logs one error.
    players.AddPlayerInfo({"b", 1, "B"});
    players.AddPlayerInfo({"a", 2, "A2"});
    EXPECT_EQ(players.GetPlayerAmount(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    players.UpdateTeamInfo({"a", TEAM::TEAM2, ROLE_TYPE::Balloon, COLOR_TYPE::COLOR_2});
    // Team records do not depend on player records: "ghost" was never added, yet counts on TEAM2
    // beside "a", and it is the one left after "a" is deleted.
    players.UpdateTeamInfo({"ghost", TEAM::TEAM2, ROLE_TYPE::Balloon, COLOR_TYPE::COLOR_3});
    EXPECT_EQ(players.GetTeamPlayerInfoList(TEAM::TEAM2).size(), 2u);
    players.DelPlayerInfo({"a", 1, "A"});
    SPlayerInfo info;
    EXPECT_FALSE(players.GetPlayerInfo(1, info));
    EXPECT_EQ(players.GetTeamPlayerInfoList(TEAM::TEAM2).size(), 1u);
}

}  // namespace
}  // namespace bg
