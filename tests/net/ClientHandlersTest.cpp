// The client's handlers: what the host sends reaches this device's roles, map and player copy;
// messages for absent roles are ignored, and a failed enemy is reported.
#include <gtest/gtest.h>

#include <string>

#include "../server/ServerWorld.h"
#include "ai/rolebehavior/BaseBehavior.h"
#include "engine/Time.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/MsgDefine.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/RoleFactory.h"

namespace bg {
namespace {

using test::LogCapture;
using test::ServerWorld;

const std::string kWalker = ServerWorld::Kind("Role", R"("m_roleType": 51)");

// Host and client share one process: FromHost sends through the real server, and a single frame
// lets the client receive the message and run its handler. The world is a member, so it is
// constructed before the constructor body fetches the client and registers both sets of handlers.
class ClientHandlers : public ::testing::Test {
protected:
    ClientHandlers() {
        NetClient& client = *NetworkMgr::Instance().client();
        ClientMessage::Instance().RegisterMessage(client);
        ClientGameMessage::Instance().RegisterMessage(client);
        w.world.StepFrames(2);  // the connection makes this device's hero identifier
    }
    // The player list is a singleton that outlives the fixture, so players left in it would show
    // up in the next test.
    ~ClientHandlers() override { CPlayerInfoMgr::Instance().ClearAll(); }

    void FromHost(int16_t msgType, const MessageBase& msg) {
        NetworkMgr::Instance().server().SendToAll(msgType, msg);
        w.world.StepFrames(1);
    }

    ServerWorld w;
};

// The host's position wins over the local one: the role spawns in cell (2, 2) but has to continue
// from x 4.5.
TEST_F(ClientHandlers, AMoveStartsFromTheHostPositionAndAStopLandsOnIt) {
    Role* role = w.Spawn(kWalker, {2, 2}, "walker");
    MsgRoleMove move;
    move.guid = "walker";
    move.posWorld = {4.5f, 0, 3.5f};
    move.dierction = DIR::RIGHT;
    FromHost(MsgDefine::RoleMove, move);
    w.world.StepFrames(1);
    EXPECT_TRUE(role->isMoving());
    EXPECT_GT(role->transform().position().x, 4.5f) << "placed first, then moved";

    move.posWorld = {6.5f, 0, 3.5f};
    // NONE in this message means stop. The movement components ignore NONE, so merely passing the
    // direction on would leave the role walking.
    move.dierction = DIR::NONE;
    FromHost(MsgDefine::RoleMove, move);
    EXPECT_FALSE(role->isMoving());
    w.world.StepFrames(2);
    EXPECT_EQ(role->posGrid(), Vector2(6, 3)) << "stopped first, then placed";
}

// A message may name a role this device does not have; the handlers must skip it without logging
// an error. One message object serves twice because death and invincibility both carry just an
// identifier.
TEST_F(ClientHandlers, MessagesForAbsentRolesAreIgnored) {
    LogCapture log;
    MsgRoleMove move;
    move.guid = "nobody";
    move.dierction = DIR::UP;
    FromHost(MsgDefine::RoleMove, move);
    MsgRoleGuid die;
    die.guid = "nobody";
    FromHost(MsgDefine::RoleDie, die);
    FromHost(MsgDefine::BornInvincible, die);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// The role dies although it was made invincible a frame earlier: the host's decision is applied
// without asking the local state again.
TEST_F(ClientHandlers, DeathInvincibilityAndDeletionReachTheRole) {
    Role* role = w.Spawn(kWalker, {2, 2}, "walker");
    MsgRoleGuid msg;
    msg.guid = "walker";
    FromHost(MsgDefine::BornInvincible, msg);
    EXPECT_EQ(role->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE_BORN);
    FromHost(MsgDefine::RoleDie, msg);
    EXPECT_FALSE(role->isAlive());
    FromHost(MsgDefine::DeleteRole, msg);
    // Looked up by identifier, since the pointer must not be used once the role has been deleted.
    EXPECT_EQ(RoleMgr::Instance().GetRole("walker"), nullptr);
}

TEST_F(ClientHandlers, PlayersTeamsAndModeFollowTheHost) {
    LogCapture log;
    MsgPlayerInfo enter;
    enter.guid = "p2";
    enter.userName = "second";
    FromHost(MsgDefine::PlayerEnter, enter);
    // The repeated entry is deliberate: the second must be refused with an error, not stored
    // again.
    FromHost(MsgDefine::PlayerEnter, enter);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "CPlayerInfoMgr.AddPlayerInfo error: CPlayerInfo already exist!"));
    MsgTeamInfo team;
    team.guid = "p2";
    team.team = TEAM::TEAM3;
    FromHost(MsgDefine::UpdateTeamInfo, team);
    CTeamInfo stored;
    ASSERT_TRUE(CPlayerInfoMgr::Instance().GetTeamInfo("p2", stored));
    EXPECT_EQ(stored.team, TEAM::TEAM3);
    MsgRoleGuid leave;
    leave.guid = "p2";
    FromHost(MsgDefine::PlayerLeave, leave);
    // The return value tells whether the player is known; the stored struct still holds the old
    // team.
    EXPECT_FALSE(CPlayerInfoMgr::Instance().GetTeamInfo("p2", stored));

    MsgGameInfo info;
    info.gameMode = GAME_MODE::VERSUS;
    FromHost(MsgDefine::GameInfo, info);
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::VERSUS);
}

TEST_F(ClientHandlers, AnEnemyThatCannotBeMadeIsReported) {
    RoleFactory::Instance().Bind(SceneObject::Create("Game"), nullptr);
    LogCapture log;
    MsgCreateEnemy create;
    create.guid = "e1";
    create.roleType = ROLE_TYPE::NONE;
    FromHost(MsgDefine::CreateEnemy, create);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "ClientMessage.OnCreateEnmey error: create enemy type NONE failed."));
    // The same identifier works on the second try, so the failed attempt must not have left
    // anything registered under "e1".
    create.roleType = ROLE_TYPE::Coin;
    FromHost(MsgDefine::CreateEnemy, create);
    Role* coin = RoleMgr::Instance().GetRole("e1");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->team(), TEAM::NEUTRAL);
}

// The host sends numbers for other roles as well, so the handler compares identifiers: 99 points
// for "other" leave the score at 0, while the hero's life of 2 is kept.
TEST_F(ClientHandlers, OnlyTheHerosNumbersAreKeptAndOnlyAWinIsAWin) {
    MsgUpdateScore score;
    score.guidRole = "other";
    score.nScore = 99;
    FromHost(MsgDefine::UpdateScore, score);
    MsgUpdateLife life;
    life.guidRole = GlobalData::HeroId;
    life.nLife = 2;
    FromHost(MsgDefine::UpdateLife, life);
    // Starting at -1 shows that GetScore really wrote the 0.
    int nScore = -1, nKill = -1;
    Game::Instance()->GetScore(nScore, nKill);
    EXPECT_EQ(nScore, 0);
    EXPECT_EQ(Game::Instance()->GetLife(), 2);

    // WIN comes first so that LOSE has to clear the flag actively; in the opposite order a handler
    // that never reset it would pass.
    for (auto [over, win] : {std::pair{MsgGameOver::OVER_TYPE::WIN, true},
                             {MsgGameOver::OVER_TYPE::LOSE, false},
                             {MsgGameOver::OVER_TYPE::SHOW_SCORE, false}}) {
        MsgGameOver msg;
        msg.overType = over;
        FromHost(MsgDefine::GameOver, msg);
        EXPECT_EQ(GlobalData::isWin, win) << EnumName(over);
        EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::GAME_OVER);
    }
}

// The identifier selects the scope: a computer role's starts that role alone, a player's starts
// the computer roles. The player has a behaviour component as well, so being a player is what
// keeps it off.
TEST_F(ClientHandlers, BehaviourStartsForTheNamedEnemyOrForEveryComputerRole) {
    Role* first = w.SpawnAsset("Prefab/Balloon", {2, 2}, "first");
    Role* second = w.SpawnAsset("Prefab/Balloon", {4, 4}, "second");
    Role* player = w.SpawnAsset("Prefab/Balloon", {6, 4}, "player");
    player->MakePlayer();
    auto behaviour = [](Role* role) { return role->GetComponent<BaseBehavior>(); };
    ASSERT_TRUE(behaviour(first) && behaviour(second) && behaviour(player));
    // Switched off by hand first, so that an enabled behaviour afterwards can only come from the
    // message.
    for (Role* role : {first, second, player})
        behaviour(role)->setEnabled(false);
    MsgRoleGuid msg;
    msg.guid = "second";
    FromHost(MsgDefine::StartRoleBehaviour, msg);
    EXPECT_FALSE(behaviour(first)->enabled());
    EXPECT_TRUE(behaviour(second)->enabled());
    msg.guid = "player";
    FromHost(MsgDefine::StartRoleBehaviour, msg);
    EXPECT_TRUE(behaviour(first)->enabled()) << "a player's identifier starts every computer role";
    EXPECT_FALSE(behaviour(player)->enabled());
}

TEST_F(ClientHandlers, APauseStopsTheClockUntilPlay) {
    MsgPause pause;
    pause.pauseType = PAUSE_TYPE::OPEN_MENU;
    FromHost(MsgDefine::Pause, pause);
    EXPECT_EQ(Time::timeScale(), 0);
    pause.pauseType = PAUSE_TYPE::PLAY;
    // Delivered while the time scale is 0, so receiving messages must not depend on scaled time,
    // or a pause could never be ended.
    FromHost(MsgDefine::Pause, pause);
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace bg
