// The host's match loop: end rules per mode, lives, rebirth, kill scores, pick-ups, and the check
// of who may send an intent for which role.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "ServerWorld.h"
#include "engine/Time.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "server/GameServer.h"
#include "server/RoleScore.h"
#include "server/SPlayerInfoMgr.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::LogCapture;
using test::ServerWorld;
using OVER_TYPE = MsgGameOver::OVER_TYPE;

// Plays matches on a real GameServer with a local client, checking the messages the host sends and
// the state it keeps. Fixtures join players through PlayerInfo messages or enter them in the
// registry, spawn roles, and then tests start the match and step the world by frames or seconds.
// Blasts are laid directly through AttackMgr, while intents go through the client so that the
// host's sender checks run. GameServer, the registries and GlobalData are process-wide, so the
// fixtures clear what they set, and tests that loop over cases reset fire and roles between them.
const std::string kHero = ServerWorld::Kind("Role", R"("m_roleType": 62)");
const std::string kCoin = ServerWorld::Kind("Role", R"("m_roleType": 54)");

// A host with its handlers, its own client registered as player "hero" (the host player), one
// hero role and one coin enemy on an open map.
class Match : public ::testing::Test {
protected:
    // The server has to be running before Join, since the player is registered by its handler, and
    // the map has to be set before a match starts. Both roles are spawned here, ahead of Start,
    // which builds the server's side of them.
    explicit Match(int playTime = 30, GAME_MODE mode = GAME_MODE::STAGE) {
        GlobalData::gameMode = mode;
        server->OnStartServer();
        auto map = std::make_shared<MapData>();
        map->playTime = playTime;
        GameServer::curtMapData = map;
        Join("hero");
        hero = w.Spawn(kHero, {1, 1}, "hero", TEAM::TEAM1);
        hero->MakePlayer();
        coin = w.Spawn(kCoin, {5, 5}, "coin");
    }
    // The player registry and the current map are static and outlive the fixture, so they would
    // leak into the next test.
    ~Match() override {
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
    }

    // Registers a player the way a device does, by message. The two frames let the host handle it
    // before the caller relies on the entry.
    void Join(const std::string& guid) {
        MsgPlayerInfo info;
        info.guid = guid;
        info.userName = guid;
        NetworkMgr::Instance().client()->Send(MsgDefine::PlayerInfo, info);
        w.world.StepFrames(2);
    }
    // Roles must already be spawned when this runs: GenerateServerRole gives them the SRole that
    // GetRole returns. A role spawned later needs its own call, as the rival in the versus test
    // does.
    void Start() {
        server->StartGame();
        server->GenerateServerRole();
    }
    void Send(int16_t msgType, const MessageBase& msg) {
        NetworkMgr::Instance().client()->Send(msgType, msg);
        w.world.StepFrames(2);
    }
    // Another team's fire on the hero's cell; then the host device's report that the death was
    // played, and the reborn hero's born invincibility waited out.
    void KillHero() {
        AttackMgr::AddExplodePos(hero->posGrid(), TEAM::TEAM2, "", DIR::NONE);
        w.world.StepFrames(2);
        MsgRoleGuid finished;
        finished.guid = "hero";
        Send(MsgDefine::PlayDeadAnimFinish, finished);
        w.world.Step(3.2);
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    Role* hero = nullptr;
    Role* coin = nullptr;
    // These are references to lists that keep growing, so a test reads later messages through them
    // without asking again. w is declared first because the initialisers below it use it.
    const std::vector<MsgGameOver>& overs = w.Sent<MsgGameOver>(MsgDefine::GameOver);
    const std::vector<MsgUpdateLife>& lives = w.Sent<MsgUpdateLife>(MsgDefine::UpdateLife);
};

// Both endings fall due in one frame: the last enemy is gone and the time is up. The expected WIN
// shows that the victory takes precedence over the time out.
TEST_F(Match, StageIsWonWhenTheLastEnemyLeavesTheRegistryInTheFrameTheTimeRunsOut) {
    GameServer::curtMapData->playTime = 3;
    Start();
    w.world.Step(2.99);
    // The two bounds pin the remaining time inside one 1/60 s frame, so the deletion below and the
    // time out cannot be decided in separate frames.
    ASSERT_GT(server->timeLeft(), 0);
    ASSERT_LT(server->timeLeft(), 1.0f / 60) << "the next frame ends the time";
    EXPECT_TRUE(overs.empty()) << "the coin still counts while its death is played";
    RoleMgr::Instance().DelRole("coin");
    w.world.StepFrames(1);
    EXPECT_LE(server->timeLeft(), 0);
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER) << "decided in that frame";
    w.world.StepFrames(1);  // delivered
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].overType, OVER_TYPE::WIN);
    EXPECT_EQ(overs[0].guids, std::vector<std::string>{"hero"});
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
}

// The other tie for a stage: losing the last life would be a defeat, but clearing the last enemy
// in that frame still wins. Lives run 3, 2, 1 through the two KillHero calls, and the third blast
// is laid by hand so that the coin can be removed before the frame runs.
TEST_F(Match, StageIsWonWhenTheLastLifeGoesInTheFrameTheLastEnemyLeaves) {
    Start();
    KillHero();
    KillHero();
    ASSERT_EQ(server->GetLife("hero"), 1);
    ASSERT_TRUE(overs.empty());
    AttackMgr::AddExplodePos(hero->posGrid(), TEAM::TEAM2, "", DIR::NONE);
    RoleMgr::Instance().DelRole("coin");
    w.world.StepFrames(1);
    EXPECT_EQ(server->GetLife("hero"), 0);
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER) << "decided in that frame";
    w.world.StepFrames(1);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].overType, OVER_TYPE::WIN);
}

// A role that cannot die must not keep a stage open, so with the coin gone there is nothing left
// to beat. The win comes between 1.95 s and 2.05 s, when the opening wait of 2 s is over.
TEST_F(Match, StageWithOnlyDeathlessRolesIsWonTwoSecondsAfterTheStart) {
    RoleMgr::Instance().DelRole("coin");
    w.SpawnAsset("Prefab/MachineExplode", {5, 5}, "machine");
    Start();
    w.world.Step(1.95);
    EXPECT_TRUE(overs.empty());
    w.world.Step(0.1);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].overType, OVER_TYPE::WIN);
}

// The time is up after 1 s, yet the defeat is held back: nothing at 1.9 s, LOSE by 2.1 s.
TEST_F(Match, StageIsLostByTimeAndNothingEndsInTheFirstTwoSeconds) {
    GameServer::curtMapData->playTime = 1;
    Start();
    w.world.Step(1.9);
    EXPECT_TRUE(overs.empty()) << "the end rules wait 2 s";
    w.world.Step(0.2);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].overType, OVER_TYPE::LOSE);
}

// Follows one death through the host: the blast removes the SRole and takes a life at once, but
// the rebirth waits for the PlayDeadAnimFinish report. The life messages are therefore 3 at the
// start and 2 after the blast, with no CreatePlayer until the report is in.
TEST_F(Match, HeroDiesInItsOwnBlastLosesALifeAndIsRebornInvincibleWhereItDied) {
    const auto& created = w.Sent<MsgCreatePlayer>(MsgDefine::CreatePlayer);
    const auto& invincible = w.Sent<MsgRoleGuid>(MsgDefine::BornInvincible);
    Start();
    w.world.StepFrames(2);
    ASSERT_EQ(lives.size(), 1u);
    EXPECT_EQ(lives[0].nLife, 3);
    AttackMgr::AddExplodePos({1, 1}, TEAM::TEAM1, "hero", DIR::NONE);
    w.world.StepFrames(2);
    EXPECT_EQ(server->GetRole("hero"), nullptr);
    EXPECT_EQ(server->GetLife("hero"), 2);
    ASSERT_EQ(lives.size(), 2u);
    EXPECT_EQ(lives[1].nLife, 2);

    MsgRoleGuid finished;
    finished.guid = "hero";
    Send(MsgDefine::PlayDeadAnimFinish, finished);
    w.world.StepFrames(2);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].posGrid, Vector2(1, 1));
    ASSERT_EQ(invincible.size(), 1u);
    // Looked up again because the SRole from before the death no longer exists.
    SRole* reborn = server->GetRole("hero");
    ASSERT_NE(reborn, nullptr);
    EXPECT_EQ(reborn->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE_BORN);
    AttackMgr::AddExplodePos({1, 1}, TEAM::TEAM1, "hero", DIR::NONE);
    // One second is well inside the born invincibility, which KillHero allows 3.2 s to run out, so
    // the same fire that killed before must now do nothing.
    w.world.Step(1);
    EXPECT_TRUE(reborn->isAlive());
}

// A role change is a DeleteRole followed by a CreatePlayer, so cell and items have to be carried
// across by the host. Unlike a rebirth it grants no invincibility, otherwise changing roles would
// be a way to shrug off fire.
TEST_F(Match, ChangingRoleRecreatesThePlayerWhereItStandsWithItsItems) {
    const auto& created = w.Sent<MsgCreatePlayer>(MsgDefine::CreatePlayer);
    const auto& deleted = w.Sent<MsgRoleGuid>(MsgDefine::DeleteRole);
    Start();
    server->GetRole("hero")->AddItem(MAP_ITEM::ITEM_SHOE);
    MsgChangeRole change;
    change.guidRole = "hero";
    change.roleType = ROLE_TYPE::Bomber_Sly;
    Send(MsgDefine::ChangeRole, change);
    ASSERT_EQ(deleted.size(), 1u);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].roleType, ROLE_TYPE::Bomber_Sly);
    EXPECT_EQ(created[0].posGrid, Vector2(1, 1));
    EXPECT_EQ(created[0].items, std::vector<MAP_ITEM>{MAP_ITEM::ITEM_SHOE});
    ASSERT_NE(server->GetRole("hero"), nullptr) << "rebuilt on the next frame";
    EXPECT_EQ(server->GetRole("hero")->invincibleType(), INVINCIBLE_TYPE::NONE);
}

// The coin dies in all three cases; what differs is whether the name on the fire belongs to a
// registered player. An unknown name and an empty one must both leave score, kill count and
// messages alone.
TEST_F(Match, AKillIsCreditedOnlyToThePlayerWhoseFireItWas) {
    struct Case {
        const char* what;
        const char* attacker;
        int32_t score;  // the hero's afterwards
    };
    const Case cases[] = {
        {"the hero's fire", "hero", 30},
        {"fire of no player", "stranger", 0},
        {"fire of nobody", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asked for inside the loop because the expected counts are per case: one message in the
        // first, none in the later two.
        const auto& scores = w.Sent<MsgUpdateScore>(MsgDefine::UpdateScore);
        // The coin's SRole is gone after its death but its Role object stays registered, as no
        // client removes it here, so it is deleted before a new one takes the same id.
        RoleMgr::Instance().DelRole("coin");
        coin = w.Spawn(kCoin, {5, 5}, "coin");
        // Each case needs a fresh match: the hero ends the first with 30 points and is expected to
        // have 0 in the second.
        Start();
        AttackMgr::AddExplodePos({5, 5}, TEAM::TEAM1, c.attacker, DIR::UP);
        w.world.StepFrames(3);
        EXPECT_EQ(server->GetRole("coin"), nullptr) << "the coin died";
        EXPECT_EQ(server->GetScore("hero"), c.score);
        EXPECT_EQ(server->GetKill("hero"), c.score ? 1 : 0);
        ASSERT_EQ(scores.size(), c.score ? 1u : 0u) << "only the credited player is told";
        if (c.score) {
            EXPECT_EQ(scores[0].guidRole, "hero");
            EXPECT_EQ(scores[0].nScore, 30);
            EXPECT_EQ(scores[0].nKillAmount, 1);
        }
        // Fire left on (5, 5) would burn the next case's coin under the previous case's name.
        AttackMgr::Reset();
    }
}

// Spends all three lives, with two rebirths on the way, and then continues. The third report must
// create nothing, so the CreatePlayer count stays at 2 until ContinueGame raises it to 3.
TEST_F(Match, APlayerOutOfLivesStaysDeadUntilTheMatchIsContinued) {
    const auto& created = w.Sent<MsgCreatePlayer>(MsgDefine::CreatePlayer);
    const auto& continued = w.Sent<MsgContineGame>(MsgDefine::ContinueGame);
    Start();
    KillHero();
    KillHero();
    // Given after the second rebirth to the SRole that is about to die, so the continuation can
    // return it only if the host kept the items past the death.
    server->GetRole("hero")->AddItem(MAP_ITEM::ITEM_SHOE);
    // Moves the hero off its starting cell (1, 1), so that coming back on (3, 1) proves the place
    // of death is used and not the start.
    hero->SetPosition(MapUtility::Grid2World({3, 1}));
    w.world.StepFrames(1);
    KillHero();
    EXPECT_EQ(server->GetLife("hero"), 0);
    EXPECT_EQ(created.size(), 2u) << "the third death's report recreated nothing";
    EXPECT_EQ(server->GetRole("hero"), nullptr);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].overType, OVER_TYPE::LOSE);

    Send(MsgDefine::ContinueGame, MsgNone{});
    EXPECT_EQ(server->gameState(), GAME_STATE::PLAYING);
    EXPECT_EQ(server->GetLife("hero"), 3);
    EXPECT_EQ(lives.back().nLife, 3);
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created.back().posGrid, Vector2(3, 1)) << "where it died";
    EXPECT_EQ(created.back().items, std::vector<MAP_ITEM>{MAP_ITEM::ITEM_SHOE});
    ASSERT_EQ(continued.size(), 1u);
    // The full play time of the map, although about ten seconds had been played before the defeat.
    EXPECT_EQ(continued[0].playTime, 30);
    ASSERT_NE(server->GetRole("hero"), nullptr);
    EXPECT_EQ(server->GetRole("hero")->invincibleType(), INVINCIBLE_TYPE::INVINCIBLE_BORN);
}

// Walks through the three pick-up outcomes on the hero's own cell: an item already held that may
// be held once, an item its kind cannot use, and an item that stacks. The refusals run three
// frames so that a late pick-up would show as well.
TEST_F(Match, MapItemsArePickedUpOnceWhereTheyMayBeHeldOnce) {
    const auto& gained = w.Sent<MsgGainMapItem>(MsgDefine::GainMapItem);
    Start();
    server->GetRole("hero")->AddItem(MAP_ITEM::ITEM_PASS_WALL);
    w.map->CreateMapItem({1, 1}, MAP_ITEM::ITEM_PASS_WALL);
    w.world.StepFrames(3);
    EXPECT_TRUE(gained.empty()) << "already held";
    w.map->CreateMapItem({1, 1}, MAP_ITEM::ITEM_BOMB);
    w.world.StepFrames(3);
    EXPECT_TRUE(gained.empty()) << "bomb items are for bombers";
    w.map->ClearAllMapItem();
    server->GetRole("hero")->AddItem(MAP_ITEM::ITEM_SHOE);
    w.map->CreateMapItem({1, 1}, MAP_ITEM::ITEM_SHOE);
    w.world.StepFrames(1);
    // The shoe would otherwise still lie under the hero in the next frames and be gained again,
    // making the count more than one.
    w.map->ClearAllMapItem();  // what the clients do when told; they have no handlers here
    w.world.StepFrames(2);
    ASSERT_EQ(gained.size(), 1u) << "shoes add up";
    EXPECT_EQ(gained[0].itemType, MAP_ITEM::ITEM_SHOE);
    const auto& items = server->GetRole("hero")->GetAllItem();
    // One shoe given by hand before the item was laid and one picked up.
    EXPECT_EQ(std::count(items.begin(), items.end(), MAP_ITEM::ITEM_SHOE), 2);
}

// When a reward contains ITEM_ADD_TIME the time is the whole reward, and the shoe beside it is not
// given.
TEST_F(Match, RewardTimeAddsSixtySecondsAndIgnoresTheRest) {
    Start();
    const float before = server->timeLeft();
    MsgGainRewardItem reward;
    reward.guidRole = "hero";
    reward.items = {MAP_ITEM::ITEM_ADD_TIME, MAP_ITEM::ITEM_SHOE};
    // Called directly instead of sent, so no frame passes and the difference is the plain 60 s.
    server->GainRewardItem(&reward);
    EXPECT_NEAR(server->timeLeft(), before + 60, 0.01);
    EXPECT_FALSE(server->GetRole("hero")->HasItem(MAP_ITEM::ITEM_SHOE));
}

// The items survive the end of the match in a store apart from the role, read with
// GetRoleItemLastGame, where null means nothing is kept. The same connection asks twice to clear
// it; only the host player id changes in between, so the refusal rests on that id alone.
TEST_F(Match, ItemsKeptFromAWonStageAreForgottenOnlyAtTheHostPlayersRequest) {
    Start();
    server->GetRole("hero")->AddItem(MAP_ITEM::ITEM_SHOE);
    RoleMgr::Instance().DelRole("coin");
    // Past the 2 s in which no match ends, so the missing coin has already decided it.
    w.world.Step(2.1);
    ASSERT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
    const auto* kept = server->GetRoleItemLastGame("hero");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, std::vector<MAP_ITEM>{MAP_ITEM::ITEM_SHOE});

    SPlayerInfoMgr::Instance().hostPlayerId = "someone else";
    Send(MsgDefine::ClearRoleItem, MsgNone{});
    EXPECT_NE(server->GetRoleItemLastGame("hero"), nullptr);
    SPlayerInfoMgr::Instance().hostPlayerId = "hero";
    Send(MsgDefine::ClearRoleItem, MsgNone{});
    EXPECT_EQ(server->GetRoleItemLastGame("hero"), nullptr);
}

class EndlessMatch : public Match {
protected:
    // The 30 s are passed on purpose: this mode must ignore the map's play time, which the test
    // sees as a time left of 0.
    EndlessMatch() : Match(30, GAME_MODE::ENDLESS) {}
};

// A time left of 0 must not count as a time out here. While the coin is missing from the registry
// the host announces it about once a second, so 3.5 s give three or four CreateEnemy messages,
// depending on where the first one falls.
TEST_F(EndlessMatch, TimeNeverEndsItAndDeadEnemiesComeBackAtMostOncePerSecond) {
    const auto& enemies = w.Sent<MsgCreateEnemy>(MsgDefine::CreateEnemy);
    // Spawning put the coin in the world only; this entry puts it in the map's own list of roles.
    GameServer::curtMapData->AddRole({"coin", {5, 5}, ROLE_TYPE::Coin, 0, 0, 0});
    Start();
    EXPECT_EQ(server->timeLeft(), 0);
    AttackMgr::AddExplodePos({5, 5}, TEAM::TEAM1, "hero", DIR::UP);
    w.world.StepFrames(2);
    RoleMgr::Instance().DelRole("coin");
    w.world.Step(3.5);
    EXPECT_TRUE(overs.empty());
    // The coin object is never rebuilt here (no client handlers), so each second announces it again.
    EXPECT_GE(enemies.size(), 3u);
    EXPECT_LE(enemies.size(), 4u);
}

// The host player sits on a connection of its own; the local client is the guest "guest".
class Senders : public ::testing::Test {
protected:
    // The host player is entered by hand on connection 999, before the local client joins, so that
    // the client becomes an ordinary guest. No match is started, which the request test relies on
    // when it expects WAITING.
    Senders() {
        server->OnStartServer();
        SPlayerInfoMgr::Instance().hostPlayerId = "host";
        SPlayerInfoMgr::Instance().AddPlayerInfo({"host", 999, "host"});
        MsgPlayerInfo info;
        info.guid = "guest";
        NetworkMgr::Instance().client()->Send(MsgDefine::PlayerInfo, info);
        w.world.StepFrames(2);
        w.Spawn(kCoin, {5, 5}, "coin");
        auto map = std::make_shared<MapData>();
        map->playTime = 30;
        GameServer::curtMapData = map;
    }
    ~Senders() override {
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
    }

    // Counts in `counts` the messages of that type the local client is sent.
    void Watch(int16_t msgType) {
        // One registration serves the whole test: the tally goes by message type, and a test
        // clears counts between cases without registering again.
        NetworkMgr::Instance().client()->RegisterHandler(msgType,
                                                         [this, msgType](NetMessage&) { ++counts[msgType]; });
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::map<int16_t, int> counts;
};

// Tries one role of each kind: its own, another player's, and an enemy that belongs to no player.
// Only the first is relayed, and the log names each refused role.
TEST_F(Senders, AGuestSteersOnlyItsOwnRole) {
    const auto& moves = w.Sent<MsgFaceToPos>(MsgDefine::FaceToPos);
    LogCapture log;
    for (const char* guid : {"guest", "host", "coin"}) {
        MsgFaceToPos face;
        face.guidRole = guid;
        NetworkMgr::Instance().client()->Send(MsgDefine::FaceToPos, face);
    }
    w.world.StepFrames(3);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].guidRole, "guest");
    EXPECT_TRUE(log.Contains(LogType::Log, "FaceToPos for role host"));
    EXPECT_TRUE(log.Contains(LogType::Log, "FaceToPos for role coin"));
}

// What only the host player may ask for or report: refused from a guest with a line naming it, acted
// on once the same connection is the host player's.
TEST_F(Senders, MatchRequestsAndHostReportsAreTakenOnlyFromTheHostPlayer) {
    MsgStartGame stage;
    stage.bStageMap = true;
    stage.nStage = 1;
    MsgMapItemInfo wall;
    wall.posGrid = {3, 3};
    wall.itemType = MAP_ITEM::WALL;
    MsgRoleGuid dead;
    dead.guid = "coin";
    const MsgNone none;
    struct Case {
        const char* name;
        int16_t msgType;
        // Held by reference so the derived message is not sliced. The messages declared above have
        // to outlive the array, and the temporary MsgNone in one row lives as long as the array
        // because aggregate braces extend its lifetime.
        const MessageBase& msg;
        int16_t answer;  // what the host sends when it acts; 0: nothing to see
    };
    const Case cases[] = {
        {"LoadGame", MsgDefine::LoadGame, stage, MsgDefine::LoadStageMap},
        {"StartGame", MsgDefine::StartGame, none, MsgDefine::StartRoleBehaviour},
        {"StartGameAtOnce", MsgDefine::StartGameAtOnce, stage, MsgDefine::StartGame},
        {"ExitGame", MsgDefine::ExitGame, none, MsgDefine::ExitGame},
        {"ContinueGame", MsgDefine::ContinueGame, none, MsgDefine::ContinueGame},
        {"ClearRoleItem", MsgDefine::ClearRoleItem, MsgNone{}, 0},
        {"DestroyMapItem", MsgDefine::DestroyMapItem, wall, MsgDefine::DestroyMapItem},
        {"PlayDeadAnimFinish", MsgDefine::PlayDeadAnimFinish, dead, MsgDefine::DeleteRole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer) Watch(c.answer);
        LogCapture log;
        NetworkMgr::Instance().client()->Send(c.msgType, c.msg);
        w.world.StepFrames(3);
        // For a row whose answer is 0 nothing is watched, so this entry stays 0 and the log line
        // below is the real check.
        EXPECT_EQ(counts[c.answer], 0);
        EXPECT_TRUE(log.Contains(LogType::Log, std::string(c.name) + " from connection"));
    }
    EXPECT_EQ(server->gameState(), GAME_STATE::WAITING) << "no start, exit or continuation was taken";

    // Nothing but the id changes: same connection, same messages, and now the host acts on them.
    SPlayerInfoMgr::Instance().hostPlayerId = "guest";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One request can set off messages that another row waits for, so the tally starts from
        // nothing for each row. The match itself is not reset, and the rows run in order on the
        // state the earlier ones left.
        counts.clear();
        LogCapture log;
        NetworkMgr::Instance().client()->Send(c.msgType, c.msg);
        w.world.StepFrames(3);
        if (c.answer) {
            EXPECT_GE(counts[c.answer], 1);
        }
        EXPECT_FALSE(log.Contains(LogType::Log, "dropped"));
    }
}

class VersusMatch : public Match {
protected:
    VersusMatch() : Match(30, GAME_MODE::VERSUS) {}
    // A remote player on a connection of its own, sent nothing here.
    void AddRival(const std::string& guid, TEAM team, int32_t connId) {
        // The rival has a record and a team but no role in the world, so it counts as a side with
        // lives that can outlast the hero. A test that wants it to die must spawn it.
        SPlayerInfoMgr::Instance().AddPlayerInfo({guid, connId, guid});
        SPlayerInfoMgr::Instance().UpdateTeamInfo({guid, team, ROLE_TYPE::Balloon, COLOR_TYPE::COLOR_2});
    }
};

// With no opponent registered the hero's team is the last one standing, but the decision still
// waits for the first 2 s: nothing at 1.9 s, WIN by 2.2 s.
TEST_F(VersusMatch, ALoneTeamWinsOnceTheEmptyTeamsAreOver) {
    Start();
    w.world.Step(1.9);
    EXPECT_TRUE(overs.empty());
    w.world.Step(0.3);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].overType, OVER_TYPE::WIN);
    EXPECT_EQ(server->gameState(), GAME_STATE::GAME_OVER);
}

// The rival is on TEAM2, the higher team, so a complete tie is a defeat for the hero on TEAM1. In
// the other rows one side drops from 3 lives to 2, and the side with 3 wins.
TEST_F(VersusMatch, AtTheTimeOutLivesThenScoreDecideAndTiesGoToTheHigherTeam) {
    struct Case {
        const char* what;
        bool heroLosesALife;
        bool rivalLosesALife;
        OVER_TYPE hero;
    };
    const Case cases[] = {
        {"equal lives and scores", false, false, OVER_TYPE::LOSE},
        {"hero has more lives", false, true, OVER_TYPE::WIN},
        {"rival has more lives", true, false, OVER_TYPE::LOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SPlayerInfoMgr::Instance().DelPlayerInfo({"rival", 998, "rival"});
        AddRival("rival", TEAM::TEAM2, 998);
        // Longer than the 2 s in which no match ends, so the time out is what decides.
        GameServer::curtMapData->playTime = 3;
        Start();
        // overs keeps the messages of the earlier cases, so each case counts from here.
        const size_t before = overs.size();
        if (c.heroLosesALife) AttackMgr::AddExplodePos({1, 1}, TEAM::TEAM2, "rival", DIR::NONE);
        if (c.rivalLosesALife) {
            Role* rival = w.Spawn(kHero, {3, 3}, "rival", TEAM::TEAM2);
            rival->MakePlayer();
            // Start has already run, so the newly spawned rival gets its server role separately;
            // without one the blast would have nobody to kill.
            server->GenerateServerRole("rival", nullptr);
            AttackMgr::AddExplodePos({3, 3}, TEAM::TEAM1, "hero", DIR::NONE);
        }
        w.world.Step(3.2);
        ASSERT_EQ(overs.size(), before + 1) << "only the hero's connection is real";
        EXPECT_EQ(overs.back().overType, c.hero);
        EXPECT_EQ(overs.back().guids, std::vector<std::string>{"hero"});
        RoleMgr::Instance().DelRole("rival");
        // Fire left on either cell would cost a life in the next case and upset its comparison.
        AttackMgr::Reset();
        w.world.StepFrames(1);
    }
}

// The rows sit on both sides of each step. The first ten kills bring 20 each (10 give 200), the
// next ten 10 each (11 give 210, 20 give 300), and those from 21 to 30 bring 5 each (21 give 305,
// 30 give 350).
TEST(RoleScoreTable, KillGoldSteps) {
    const std::pair<int, int> cases[] = {{0, 0},    {1, 20},   {10, 200}, {11, 210},
                                         {20, 300}, {21, 305}, {30, 350}};
    for (auto [kills, gold] : cases)
        EXPECT_EQ(RoleScore::CalcKillEnemyGold(kills), gold) << kills;
    EXPECT_EQ(RoleScore::GetKillRoleScore(ROLE_TYPE::Coin), 30);
    EXPECT_EQ(RoleScore::GetKillRoleScore(ROLE_TYPE::Machine_Explode), 0);
}

}  // namespace
}  // namespace bg
