// A joined player whose connection drops mid-match: the host keeps its seat for a grace period with
// a computer at the bomber, and hands it back, with the match as it is now, only to a reconnect that
// shows the secret this player alone was given at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "RemotePlayer.h"
#include "ServerWorld.h"
#include "engine/platform/Files.h"
#include "map/MapDataMgr.h"
#include "net/MsgDefine.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/ReconnectMgr.h"
#include "server/SPlayerInfoMgr.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::PumpUntil;
using test::ServerWorld;

constexpr Vector2 kWall{4, 3};
constexpr Vector2 kStone{2, 3};
constexpr Vector2 kGuestStart{7, 1};

// A remote device that records what the host sends it. The lists are references to what Note
// keeps, so they fill up while the test pumps, and a test waits by watching one become non-empty.
struct Guest : test::RemotePlayer {
    Guest(std::string id, int port, bool announce = true)
        : test::RemotePlayer(std::move(id), port, announce) {}
    const std::vector<MsgMatchSecret>& secrets = Note(MsgDefine::MatchSecret);
    const std::vector<MsgReconnectAnswer>& answers = Note(MsgDefine::Reconnect);
    const std::vector<MsgMatchMap>& maps = Note(MsgDefine::MatchMap);
    const std::vector<MsgCreatePlayer>& players = Note(MsgDefine::CreatePlayer);
    const std::vector<MsgUpdateLife>& lives = Note(MsgDefine::UpdateLife);
    const std::vector<MsgUpdateScore>& scores = Note(MsgDefine::UpdateScore);
    const std::vector<MsgRoleGuid>& leaves = Note(MsgDefine::PlayerLeave);
    const std::vector<MsgNone>& starts = Note(MsgDefine::StartGame);
    const std::vector<MsgMatchRoles>& others = Note(MsgDefine::MatchRoles);

    // Back on a new connection, showing `secret` for `id`: the host's answer.
    static std::unique_ptr<Guest> Return(const std::string& id, const std::string& secret, int port) {
        // Connects without announcing itself, so that the secret sent below is what identifies it,
        // not an entry as a new player.
        auto back = std::make_unique<Guest>(id, port, false);
        // Null means that no connection or no answer came in time. A refusal still returns a
        // Guest, with accepted false in its first answer, so callers check both.
        if (!PumpUntil([&] { return back->connected; })) return nullptr;
        MsgMatchSecret proof;
        proof.guid = id;
        proof.secret = secret;
        back->Send(MsgDefine::Reconnect, proof);
        if (!PumpUntil([&] { return !back->answers.empty(); })) return nullptr;
        return back;
    }
};

// Three start cells, a wall and a stone between them, a coin and a shoe lying open on the guest's
// start cell; a busy arena has as many more coins in a field of its own beside.
MapData Arena(int busy) {
    MapData map;
    map.mapSize = {busy > 0 ? 30.0f : 9.0f, busy > 0 ? 20.0f : 7.0f};
    // Fills rows of 20 from x = 10, outside the 9 by 7 arena: index 0 lands on (10, 0) and index
    // 199 on (29, 9). The enlarged map of 30 by 20 has room for 400 this way.
    for (int i = 0; i < busy; ++i)
        map.AddRole({"busy" + std::to_string(i),
                     {10.0f + static_cast<float>(i % 20), static_cast<float>(i / 20)},
                     ROLE_TYPE::Coin,
                     0,
                     0,
                     0});
    // The order decides who stands where: players take these cells as they joined, so the host
    // gets the first and guestA the second, the one with the shoe.
    map.listPosPlayer = {{1, 1}, kGuestStart, {1, 5}};
    map.dictBlock[kWall] = MAP_ITEM::WALL;
    map.dictBlock[kStone] = MAP_ITEM::STONE;
    map.dictHideItem[kGuestStart] = MAP_ITEM::ITEM_SHOE;
    map.AddRole({"coin", {7, 5}, ROLE_TYPE::Coin, 0, 0, 0});
    map.playTime = 120;
    return map;
}

class ReconnectLoopback : public ::testing::Test {
protected:
    // Runs after the constructors, so a derived fixture can still choose busyRoles. A fatal
    // failure here keeps the test body from running, which is why the tests can use a, b and their
    // first secrets unchecked.
    void SetUp() override {
        GlobalData::gameMode = GAME_MODE::VERSUS;
        const std::string folder = MapDataMgr::Instance().customMapFolder();
        ASSERT_TRUE(Files::CreateDirectories(folder));
        // Must be written before the start below, which asks for the map by the name arena.
        ASSERT_TRUE(Files::WriteAllText(folder + "arena.txt", Arena(busyRoles).ToJson()));
        ASSERT_TRUE(w.CreateHost());
        NetworkMgr::Instance().OpenToRemotePlayers();
        w.world.StepFrames(2);
        host = GlobalData::HeroId;
        // Recording begins before the match starts; otherwise an empty list would not show that
        // the host's own device was sent no secret.
        hostSecrets = &w.Sent<MsgMatchSecret>(MsgDefine::MatchSecret);
        for (const char* guid : {"guestA", "guestB"}) {
            guests.push_back(std::make_unique<Guest>(guid, port()));
            // Waiting for the team before the next guest connects fixes the order of joining, and
            // with it the start cells.
            ASSERT_TRUE(PumpUntil([&] { return guests.back()->OwnTeam() != nullptr; })) << guid;
        }
        // Plain pointers into guests, which owns the objects. They stay valid when the vector
        // grows, as only the owning pointers move.
        a = guests[0].get();
        b = guests[1].get();
        test::StartVersusFromHostDevice("arena");
        w.world.StepFrames(3);
        ASSERT_TRUE(PumpUntil([&] { return !a->secrets.empty() && !b->secrets.empty(); }));
        ASSERT_NE(server->GetRole(a->guid), nullptr);
    }
    // The map data is static and would otherwise last into the next test.
    ~ReconnectLoopback() override { GameServer::curtMapData.reset(); }

    static int port() { return NetworkMgr::Instance().serverPort(); }

    // The guest's device dies; the host notices by its time-out.
    void Drop(Guest& guest) {
        // Unlike Leave, this sends no goodbye, so the wait has to outlast the host's time-out. A
        // failed assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        guest.Vanish();
        ASSERT_TRUE(PumpUntil([&] { return ReconnectMgr::Instance().IsKept(guest.guid); },
                              std::chrono::milliseconds(15000)))
            << guest.guid;
    }

    int busyRoles = 0;
    // Declared before guests and so destroyed after them: the remote players go while the world
    // still stands.
    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string host;
    const std::vector<MsgMatchSecret>* hostSecrets = nullptr;
    std::vector<std::unique_ptr<Guest>> guests;
    Guest* a = nullptr;
    Guest* b = nullptr;
};

TEST_F(ReconnectLoopback, EachJoinerAloneGetsASecretOfItsOwnAtTheStart) {
    ASSERT_EQ(a->secrets.size(), 1u);
    ASSERT_EQ(b->secrets.size(), 1u);
    EXPECT_EQ(a->secrets[0].guid, a->guid);
    EXPECT_EQ(b->secrets[0].guid, b->guid);
    EXPECT_EQ(a->secrets[0].secret.size(), ReconnectMgr::SECRET_CHARS);
    EXPECT_NE(a->secrets[0].secret, b->secrets[0].secret);
    w.world.StepFrames(2);
    EXPECT_TRUE(hostSecrets->empty()) << "the host's own device needs none";
}

TEST_F(ReconnectLoopback, TheReturningPlayerGetsItsBomberBackInTheMatchAsItIsNow) {
    w.world.StepFrames(2);  // the shoe on its start cell is picked up
    // Credits the coin's death to the guest without a bomb, which gives it a score and a kill that
    // must survive the drop.
    AttackMgr::AddExplodePos({7, 5}, TEAM::TEAM2, a->guid, DIR::NONE);
    w.world.StepFrames(2);  // the coin: 30 points to the guest
    ASSERT_EQ(server->GetScore(a->guid), 30);
    const std::vector<MAP_ITEM> items = server->GetRole(a->guid)->GetAllItem();
    ASSERT_EQ(items, std::vector<MAP_ITEM>{MAP_ITEM::ITEM_SHOE});
    const std::string secret = a->secrets[0].secret;

    ASSERT_NO_FATAL_FAILURE(Drop(*a));
    EXPECT_TRUE(ComputerBomberMgr::Instance().IsComputer(a->guid)) << "a computer steers it meanwhile";
    EXPECT_NE(server->GetRole(a->guid), nullptr);
    SPlayerInfo kept;
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo(a->guid, kept));
    EXPECT_EQ(kept.userName, a->guid + ReconnectMgr::STAND_IN_SUFFIX);
    STeamInfo team;
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetTeamInfo(a->guid, team));
    EXPECT_EQ(team.team, TEAM::TEAM2);
    // Changes the match after the drop, so a map resent from the file instead of the host's
    // present state would show the wall again.
    Game::DestroyMapItem(kWall, MAP_ITEM::WALL);  // broken while it is away
    // Has to stay shorter than GRACE_SECONDS, or the seat would be gone before the return.
    w.world.Step(10);
    EXPECT_TRUE(b->leaves.empty()) << "the others are told of no leave";

    auto back = Guest::Return(a->guid, secret, port());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->answers[0].accepted);
    // The state comes in several messages. Players and map are read below without a wait of their
    // own, so they must have arrived by the time a score and a life have.
    ASSERT_TRUE(PumpUntil([&] { return !back->scores.empty() && !back->lives.empty(); }));
    EXPECT_FALSE(ReconnectMgr::Instance().IsKept(a->guid));
    EXPECT_FALSE(ComputerBomberMgr::Instance().IsComputer(a->guid));
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo(a->guid, kept));
    EXPECT_EQ(kept.userName, a->guid);

    const auto own = std::find_if(back->players.begin(), back->players.end(),
                                  [&](const MsgCreatePlayer& p) { return p.guid == a->guid; });
    ASSERT_NE(own, back->players.end()) << "its bomber, where it stands on the host";
    EXPECT_EQ(own->items, items);
    EXPECT_EQ(own->posGrid, RoleMgr::Instance().GetRole(a->guid)->posGrid());
    EXPECT_EQ(back->players.size(), 3u);
    ASSERT_EQ(back->maps.size(), 1u);
    const MsgMatchMap& map = back->maps[0];
    EXPECT_EQ(map.size, Vector2(9, 7));
    // Cells and items are parallel lists: the item at an index belongs to the cell at the same
    // index. The lookup of the stone below relies on their equal length.
    ASSERT_EQ(map.cells.size(), map.items.size());
    EXPECT_EQ(std::find(map.cells.begin(), map.cells.end(), kWall), map.cells.end())
        << "the wall broken meanwhile stays broken";
    const auto stone = std::find(map.cells.begin(), map.cells.end(), kStone);
    ASSERT_NE(stone, map.cells.end()) << "the stone is still there";
    EXPECT_EQ(map.items[static_cast<size_t>(stone - map.cells.begin())], MAP_ITEM::STONE);
    const auto life = std::find_if(back->lives.begin(), back->lives.end(),
                                   [&](const MsgUpdateLife& l) { return l.guidRole == a->guid; });
    ASSERT_NE(life, back->lives.end());
    EXPECT_EQ(life->nLife, server->GetLife(a->guid));
    const auto score = std::find_if(back->scores.begin(), back->scores.end(),
                                    [&](const MsgUpdateScore& s) { return s.guidRole == a->guid; });
    ASSERT_NE(score, back->scores.end());
    EXPECT_EQ(score->nScore, 30);
    EXPECT_EQ(score->nKillAmount, 1);

    // Its intents count again, from its new connection.
    MsgFaceToPos face;
    face.guidRole = a->guid;
    face.posGrid = {6, 1};
    // The other guest starts listening before the message is sent, so the relay cannot be missed.
    // Its arrival shows that the host accepts the player's messages from the new connection.
    const auto& faced = b->Note(MsgDefine::FaceToPos);
    back->Send(MsgDefine::FaceToPos, face);
    EXPECT_TRUE(PumpUntil([&] { return !faced.empty(); }));
}

// The returning device shows its bomber standing where the host said; if the computer's last move
// went on on the host, the two would part, and every bomb the player lays would be refused there.
TEST_F(ReconnectLoopback, ABomberHandedBackWhileTheComputerMovesItStopsWhereTheReturningPlayerSeesIt) {
    const std::string secret = a->secrets[0].secret;
    ASSERT_NO_FATAL_FAILURE(Drop(*a));
    // Held across the return on purpose: handing back the seat keeps the same role object and
    // changes who steers it.
    Role* bomber = RoleMgr::Instance().GetRole(a->guid);
    ASSERT_NE(bomber, nullptr);
    bomber->Move(Vector2{-1, 0});  // the computer's last intent, along the open top row
    // Lets the move get going, so the seat is handed back in mid-walk rather than at rest.
    w.world.StepFrames(2);

    auto back = Guest::Return(a->guid, secret, port());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->answers[0].accepted);
    ASSERT_TRUE(PumpUntil([&] { return !back->scores.empty(); }));
    const auto own = std::find_if(back->players.begin(), back->players.end(),
                                  [&](const MsgCreatePlayer& p) { return p.guid == a->guid; });
    ASSERT_NE(own, back->players.end());
    // Time enough for a bomber still walking to leave its cell, so an unchanged cell means that
    // the hand-back ended the move.
    w.world.Step(1.5);
    EXPECT_EQ(bomber->posGrid(), own->posGrid) << "the host's bomber went on without its player";
}

// So many roles that a message or two for each would pass the connection's budget of messages a
// second: the returning player still gets every one of them, and the start after them.
class BusyReconnectLoopback : public ReconnectLoopback {
protected:
    // Set in the constructor because SetUp writes the map from it.
    BusyReconnectLoopback() { busyRoles = 200; }
};

TEST_F(BusyReconnectLoopback, APlayerBackInABusyMatchGetsEveryRoleAndTheStart) {
    const std::string secret = a->secrets[0].secret;
    ASSERT_NO_FATAL_FAILURE(Drop(*a));
    // Starts after the drop, so only warnings logged during the return are caught.
    test::LogCapture log;
    auto back = Guest::Return(a->guid, secret, port());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->answers[0].accepted);
    // The start follows the roles, so seeing it means that their lists are complete. The three
    // scores are those of the host and the two guests.
    ASSERT_TRUE(PumpUntil([&] { return !back->starts.empty() && back->scores.size() == 3; }));
    size_t roles = 0;
    size_t data = 0;
    // Roles are bundled, many to a message, so the totals are added up and the number of messages
    // is left open. The expected 201 are the 200 busy coins and the arena's own.
    for (const MsgMatchRoles& msg : back->others) {
        roles += msg.roles.size();
        data += msg.data.size();
    }
    EXPECT_EQ(roles, 201u);
    EXPECT_EQ(data, 201u) << "every placed role's values";
    EXPECT_FALSE(log.Contains(LogType::Warning, "messages to connection"));
}

TEST_F(ReconnectLoopback, AWrongOrForeignSecretIsRefusedAndTheSeatStaysKept) {
    ASSERT_NO_FATAL_FAILURE(Drop(*a));
    struct Case {
        const char* what;
        std::string guid, secret;
    };
    // The first three aim at the kept seat with secrets that do not fit. The last two name players
    // who are still connected, the host among them, with a real secret that belongs to someone
    // else.
    const Case cases[] = {
        {"a wrong secret", a->guid, std::string(ReconnectMgr::SECRET_CHARS, '0')},
        {"another player's secret", a->guid, b->secrets[0].secret},
        {"an empty secret", a->guid, ""},
        {"a player still connected, with another's secret", b->guid, a->secrets[0].secret},
        {"the host player", host, a->secrets[0].secret},
    };
    for (const Case& c : cases) {
        auto stranger = Guest::Return(c.guid, c.secret, port());
        ASSERT_NE(stranger, nullptr) << c.what;
        EXPECT_FALSE(stranger->answers[0].accepted) << c.what;
        EXPECT_TRUE(stranger->players.empty() && stranger->maps.empty()) << c.what << ": no match state";
    }
    // Checked after all the attempts: none of them used up the seat, stopped the computer or added
    // a player to the three.
    EXPECT_TRUE(ReconnectMgr::Instance().IsKept(a->guid));
    EXPECT_TRUE(ComputerBomberMgr::Instance().IsComputer(a->guid));
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 3);
}

TEST_F(ReconnectLoopback, AfterTheGracePeriodTheSeatIsGone) {
    const std::string secret = a->secrets[0].secret;
    ASSERT_NO_FATAL_FAILURE(Drop(*a));
    // Brackets the limit: one second before it the seat is still kept, and two seconds later, one
    // past it, the seat is gone.
    w.world.Step(ReconnectMgr::GRACE_SECONDS - 1);
    EXPECT_TRUE(ReconnectMgr::Instance().IsKept(a->guid));
    w.world.Step(2);
    EXPECT_FALSE(ReconnectMgr::Instance().IsKept(a->guid));
    EXPECT_FALSE(ComputerBomberMgr::Instance().IsComputer(a->guid));
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 2);
    EXPECT_EQ(server->GetRole(a->guid), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !b->leaves.empty(); }));
    EXPECT_EQ(b->leaves[0].guid, a->guid);

    // The secret is the right one, so the refusal comes from the lapsed seat alone.
    auto late = Guest::Return(a->guid, secret, port());
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->answers[0].accepted);
}

TEST_F(ReconnectLoopback, ARestartedDeviceBackBeforeTheHostNoticedTheDropTakesOverItsSeat) {
    // There is no Drop here, so the host still counts the old connection as live when the secret
    // arrives. The seat moves to the new connection without having been kept, and the player count
    // stays at three.
    auto back = Guest::Return(a->guid, a->secrets[0].secret, port());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->answers[0].accepted);
    EXPECT_TRUE(PumpUntil([&] { return a->lost; })) << "the stale connection is closed";
    EXPECT_FALSE(ReconnectMgr::Instance().IsKept(a->guid));
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 3);
    EXPECT_NE(server->GetRole(a->guid), nullptr);
}

TEST_F(ReconnectLoopback, APlayerWhoQuitsOrDropsOutsideAMatchLeavesAtOnce) {
    // Leave announces the departure, so no seat is kept even though the match is running, and the
    // count falls from 3 to 2.
    b->Leave();
    ASSERT_TRUE(PumpUntil([&] { return SPlayerInfoMgr::Instance().GetPlayerAmount() == 2; }));
    EXPECT_FALSE(ReconnectMgr::Instance().IsKept(b->guid)) << "quitting mid-match gives the seat up";

    w.world.StepFrames(2);
    // Ends the match first, so the second departure happens with none running; just the host is
    // left then.
    GameServer::Instance()->ExitGame();
    w.world.StepFrames(1);
    a->Leave();
    ASSERT_TRUE(PumpUntil([&] { return SPlayerInfoMgr::Instance().GetPlayerAmount() == 1; }));
    EXPECT_FALSE(ReconnectMgr::Instance().IsKept(a->guid));
}

}  // namespace
}  // namespace bg
