// Requests a hostile second connection sends to the game's own host in a VERSUS match over loopback
// ENet, each with what the host must do; the same guest's honest requests; and strangers at a host
// that no LAN room has opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "RemotePlayer.h"
#include "ServerWorld.h"
#include "TestWorld.h"
#include "engine/platform/Files.h"
#include "map/MapDataMgr.h"
#include "net/MsgDefine.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::PumpUntil;
using test::RemotePlayer;
using test::ServerWorld;

// Drives the host over real loopback connections, with the guest as a RemotePlayer beside the
// host's local client. SetUpMatch brings both into a running VERSUS match and then records the
// name of each message the guest hears. A test sends a request, calls Settle so that the host has
// dealt with it, and compares the recorded names with the exact answer expected. The table holds
// requests the host must refuse or cut down, one test covers requests it must honour, and the last
// covers when a host admits remote players at all.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
const Vector2 kGuestCell{7, 1};
// Long enough that no time out interferes, even in the test that steps 31 s ahead.
constexpr int kPlayTime = 600;

// The host starts on (1, 1), the guest on (7, 1).
MapData Arena() {
    // On a map of 9 by 7 cells, (1, 5) is a valid cell that is merely far from the guest, while 40
    // or -5 lies outside. The refusals in the table depend on that difference.
    MapData map;
    map.mapSize = {9, 7};
    map.listPosPlayer = {{1, 1}, kGuestCell};
    map.playTime = kPlayTime;
    return map;
}

class HostilePeer : public ::testing::Test {
public:
    // The host opens its room, a guest joins as a plain bomber, the host loads and starts. From
    // then on the guest notes the name of every message the host sends it.
    void SetUpMatch() {
        // Set before the host is created, so that the session is a versus one from the start.
        GlobalData::gameMode = GAME_MODE::VERSUS;
        const std::string folder = MapDataMgr::Instance().customMapFolder();
        ASSERT_TRUE(Files::CreateDirectories(folder));
        // The match is loaded by name from the custom map folder, so the arena has to exist there
        // as a file first.
        ASSERT_TRUE(Files::WriteAllText(folder + "arena.txt", Arena().ToJson()));
        ASSERT_TRUE(w.CreateHost());
        // Must come before the guest connects: a host that has not been opened drops remote
        // connections.
        NetworkMgr::Instance().OpenToRemotePlayers();
        w.world.StepFrames(2);
        host = GlobalData::HeroId;
        guest = std::make_unique<RemotePlayer>("guest", NetworkMgr::Instance().serverPort());
        ASSERT_TRUE(PumpUntil([&] { return guest->OwnTeam() != nullptr; }));
        // Edits a copy of the record the host handed out, so the team it assigned goes back
        // unchanged and only the role differs.
        MsgTeamInfo team = *guest->OwnTeam();
        team.roleType = ROLE_TYPE::Bomber_Normal;
        guest->Send(MsgDefine::UpdateTeamInfo, team);
        // Starting before the host has taken the new role would put the guest in the match as
        // something other than the bomber the tests count on.
        ASSERT_TRUE(PumpUntil([&] { return Team("guest").roleType == ROLE_TYPE::Bomber_Normal; }));
        test::StartVersusFromHostDevice("arena");
        w.world.StepFrames(3);
        ASSERT_NE(server->GetRole(host), nullptr);
        ASSERT_NE(server->GetRole("guest"), nullptr);
        ASSERT_EQ(RoleMgr::Instance().GetRole("guest")->posGrid(), kGuestCell);
        for (const MsgDefine::Entry& entry : MsgDefine::kEntries)
            guest->client().RegisterHandler(
                entry.value, [this, name = std::string(entry.name)](NetMessage&) { heard.push_back(name); });
        // Messages from the start of the match may still be on their way; they are drained and
        // thrown away so that heard begins with the first request of the test.
        ASSERT_NO_FATAL_FAILURE(Settle());
        heard.clear();
    }
    ~HostilePeer() override {
        // The remote ends go first, while the host is still there, then the connection, and
        // finally the static map pointer that would outlive the test.
        stranger.reset();
        guest.reset();
        ConnectMgr::Instance().StopConnect();
        GameServer::curtMapData.reset();
    }

    // What the guest sent before has been handled once the host relays a probe sent after it on
    // the same ordered channel; frames more run what the host left for the next frame.
    void Settle() {
        // The probe is a request the host must grant: the guest's own role facing its own cell. It
        // depends on the handlers that SetUpMatch registers, as they are what puts its echo into
        // heard.
        MsgFaceToPos probe;
        probe.guidRole = "guest";
        probe.posGrid = kGuestCell;
        guest->Send(MsgDefine::FaceToPos, probe);
        ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(heard, "FaceToPos") > 0; }));
        w.world.StepFrames(2);
        // The condition is true from the outset; the call is made for its pumping, to pass on what
        // the two frames above sent.
        PumpUntil([] { return true; });
        // Leaves no trace of the probe, so that tests compare only real answers and the next
        // Settle waits for its own echo. A FaceToPos sent by a test itself would vanish here too.
        std::erase(heard, "FaceToPos");
    }

    STeamInfo Team(const std::string& guid) const {
        // The result of the lookup is ignored: for an unknown guid the caller gets the default
        // record, which the table uses to show that no team was stored.
        STeamInfo team;
        SPlayerInfoMgr::Instance().GetTeamInfo(guid, team);
        return team;
    }
    size_t Held(const std::string& guid, MAP_ITEM item) const {
        const SRole* role = server->GetRole(guid);
        // A missing role counts as holding nothing, so a zero alone does not prove that the role
        // exists.
        return role ? std::ranges::count(role->GetAllItem(), item) : 0;
    }

    ServerWorld w;
    GameServer* server = GameServer::Instance();
    std::string host;
    std::unique_ptr<RemotePlayer> guest;
    std::unique_ptr<RemotePlayer> stranger;  // connected, never announced
    std::vector<std::string> heard;          // names of what the host sent the guest
};

MsgPlayerInfo Player(const std::string& guid) {
    MsgPlayerInfo msg;
    msg.guid = guid;
    msg.userName = "forger";
    return msg;
}

// Takes a plain int so that values naming no role, such as -1 or 9999, can be put on the wire as
// well as real kinds.
MsgChangeRole Kind(int kind) {
    MsgChangeRole msg;
    msg.guidRole = "guest";
    msg.roleType = static_cast<ROLE_TYPE>(kind);
    return msg;
}

// Serves SetBomb and ThrowBomb alike. The fixed default id lets a test look in RoleMgr to see
// whether the bomb came into being.
MsgSetBomb BombAt(Vector2 cell, const std::string& guidBomb = "forged-bomb") {
    MsgSetBomb msg;
    msg.guidOwner = "guest";
    msg.posGrid = cell;
    msg.guidBomb = guidBomb;
    return msg;
}

MsgRoleMove MoveFrom(Vector3 pos) {
    MsgRoleMove msg;
    msg.guid = "guest";
    msg.posWorld = pos;
    msg.dierction = DIR::UP;
    return msg;
}

MsgPlayerMove PadMoveFrom(Vector3 pos, Vector2 direction) {
    MsgPlayerMove msg;
    msg.guid = "guest";
    msg.posWorld = pos;
    msg.dierction = direction;
    return msg;
}

MsgGainRewardItem Reward(std::vector<MAP_ITEM> items) {
    MsgGainRewardItem msg;
    msg.guidRole = "guest";
    msg.items = std::move(items);
    return msg;
}

// One row of the table. answered is compared whole and in order, so an empty list means the host
// must stay silent, and expect may be left empty when silence and the common checks say enough.
struct Hostile {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::function<void(HostilePeer&, RemotePlayer&)> send;
    // What the host sent the guest in answer, by message name.
    std::vector<std::string> answered;
    std::function<void(HostilePeer&)> expect;
};

class HostileRequest : public HostilePeer, public ::testing::WithParamInterface<Hostile> {};

// The common checks hold for all rows: still two players, and both roles still in the match, so a
// refusal must not cost the guest its place. An ASSERT that fails inside a row's own function
// leaves just that function, and the checks here still run.
TEST_P(HostileRequest, IsAnsweredOnlyAsTheHostsOwnStateAllows) {
    ASSERT_NO_FATAL_FAILURE(SetUpMatch());
    const Hostile& request = GetParam();
    request.send(*this, *guest);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(heard, request.answered);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 2);
    EXPECT_NE(server->GetRole("guest"), nullptr) << "the guest's bomber is as it was";
    EXPECT_NE(server->GetRole(host), nullptr);
    if (request.expect) request.expect(*this);
}

const Hostile kHostile[] = {
    {"PlayerInfoNamingTheHostPlayer",
     [](HostilePeer& t, RemotePlayer& g) { g.Send(MsgDefine::PlayerInfo, Player(t.host)); },
     {},
     [](HostilePeer& t) {
         SPlayerInfo owner;
         ASSERT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo(t.host, owner));
         // Connection 0 is the host's local client. Had the message been accepted, the host
         // player's id would now belong to the guest's connection.
         EXPECT_EQ(owner.connectionId, 0) << "the host player stays on its own connection";
         EXPECT_EQ(t.Team(t.host).team, TEAM::TEAM1) << "its team record is untouched";
         EXPECT_EQ(SPlayerInfoMgr::Instance().hostPlayerId, t.host);
     }},
    {"SecondPlayerInfoOfTheConnection",
     [](HostilePeer&, RemotePlayer& g) { g.Send(MsgDefine::PlayerInfo, Player("guest2")); },
     {},
     [](HostilePeer& t) {
         SPlayerInfo other;
         EXPECT_FALSE(SPlayerInfoMgr::Instance().GetPlayerInfo("guest2", other));
         EXPECT_EQ(t.Team("guest2").team, TEAM::NONE) << "no team record either";
     }},
    {"TeamRecordOfAMachine",
     [](HostilePeer& t, RemotePlayer& g) {
         MsgTeamInfo team;
         team.guid = "guest";
         team.team = t.Team("guest").team;
         team.roleType = ROLE_TYPE::Machine_Explode;
         g.Send(MsgDefine::UpdateTeamInfo, team);
     },
     {},
     [](HostilePeer& t) { EXPECT_EQ(t.Team("guest").roleType, ROLE_TYPE::Bomber_Normal); }},
    {"TeamSwitchDuringTheMatch",
     [](HostilePeer& t, RemotePlayer& g) {
         // Starts from the record the host holds, so that the team is the one field that differs
         // and the one reason to refuse.
         MsgTeamInfo team = TeamInfoUtility::ToMsg(t.Team("guest"));
         team.team = TEAM::TEAM1;  // over to the host's side
         g.Send(MsgDefine::UpdateTeamInfo, team);
     },
     {"UpdateTeamInfo"},
     [](HostilePeer& t) {
         EXPECT_EQ(t.Team("guest").team, TEAM::TEAM2) << "it plays on the side it started on";
         ASSERT_NE(t.guest->OwnTeam(), nullptr);
         EXPECT_EQ(t.guest->OwnTeam()->team, TEAM::TEAM2) << "and its device is told so";
     }},
    {"SelectRoleKind0",
     [](HostilePeer&, RemotePlayer& g) { g.Send(MsgDefine::SelectRole, Kind(0)); },
     {},
     {}},
    {"SelectRoleKindMinus1",
     [](HostilePeer&, RemotePlayer& g) { g.Send(MsgDefine::SelectRole, Kind(-1)); },
     {},
     {}},
    {"SelectRoleKind9999",
     [](HostilePeer&, RemotePlayer& g) { g.Send(MsgDefine::SelectRole, Kind(9999)); },
     {},
     {}},
    {"ChangeRoleToAMachine",
     [](HostilePeer&, RemotePlayer& g) {
         g.Send(MsgDefine::ChangeRole, Kind(static_cast<int>(ROLE_TYPE::Machine_Explode)));
     },
     {},
     {}},
    {"BombFarFromItsBomber",
     [](HostilePeer&, RemotePlayer& g) {
         // This cell is on the map, so distance from the bomber is the ground for refusal, not the
         // map's edge.
         g.Send(MsgDefine::SetBomb, BombAt({1, 5}));
     },
     {},
     [](HostilePeer&) { EXPECT_EQ(RoleMgr::Instance().GetRole("forged-bomb"), nullptr); }},
    {"BombAtANaNCell",
     [](HostilePeer&, RemotePlayer& g) {
         // Comparisons with NaN are false, so a check that looks for x below 0 or past the width
         // would let this cell through. It has to be caught as not being a number.
         g.Send(MsgDefine::SetBomb, BombAt({kNaN, 1}));
     },
     {},
     {}},
    {"BombWhenNoneIsLeft",
     [](HostilePeer& t, RemotePlayer& g) {
         // The guest starts with a single bomb, and this honest request uses it up. The Settle and
         // clear in between keep its answer out of the comparison, which is left with the silence
         // that meets the second bomb.
         g.Send(MsgDefine::SetBomb, BombAt(kGuestCell, "first-bomb"));
         t.Settle();
         ASSERT_EQ(t.heard, std::vector<std::string>{"SetBomb"}) << "the one bomb it has";
         t.heard.clear();
         g.Send(MsgDefine::SetBomb, BombAt(kGuestCell));
     },
     {},
     {}},
    {"ThrownBombOffTheMap",
     [](HostilePeer&, RemotePlayer& g) {
         g.Send(MsgDefine::ThrowBomb, BombAt({40, 3}));
     },
     {},
     {}},
    {"Throw3BombWithATargetOffTheMap",
     [](HostilePeer&, RemotePlayer& g) {
         MsgThrow3Bomb msg;
         msg.guidRole = "guest";
         msg.guidBombs = {"b1", "b2"};
         // The first target is on the map and the second is not. Silence is expected for the whole
         // message, so one bad target refuses all the bombs and not just its own.
         msg.posGrids = {{7, 3}, {-5, 1}};
         g.Send(MsgDefine::Throw3Bomb, msg);
     },
     {},
     {}},
    {"MoveFromANaNPosition",
     [](HostilePeer&, RemotePlayer& g) {
         g.Send(MsgDefine::RoleMove, MoveFrom({kNaN, 0, 1.5f}));
     },
     {},
     {}},
    {"StopOffTheMap",
     [](HostilePeer&, RemotePlayer& g) {
         // DIR::NONE makes this a stop, which must be held to the same position check as a move.
         // Only z is out of range; x is the guest's own 7.5.
         MsgRoleMove stop = MoveFrom({7.5f, 0, 1e9f});
         stop.dierction = DIR::NONE;
         g.Send(MsgDefine::RoleMove, stop);
     },
     {},
     {}},
    {"PadMoveOffTheMap",
     [](HostilePeer&, RemotePlayer& g) {
         g.Send(MsgDefine::PlayerMove, PadMoveFrom({-40, 0, 1.5f}, {1, 0}));
     },
     {},
     {}},
    {"PadMoveInANaNDirection",
     [](HostilePeer&, RemotePlayer& g) {
         // The position is good here, so the direction must be checked in its own right.
         g.Send(MsgDefine::PlayerMove, PadMoveFrom({7.5f, 0, 1.5f}, {kNaN, 0}));
     },
     {},
     {}},
    {"AddTimeFlood",
     [](HostilePeer&, RemotePlayer& g) {
         // Fifty separate messages may yield one UpdateLeftTime. The limit is 600 + 60 = 660 s; a
         // second purchase would leave close to 720.
         for (int i = 0; i < 50; ++i)
             g.Send(MsgDefine::GainRewardItem, Reward({MAP_ITEM::ITEM_ADD_TIME}));
     },
     {"UpdateLeftTime"},
     [](HostilePeer& t) { EXPECT_LE(t.server->timeLeft(), kPlayTime + 60) << "one purchase of time"; }},
    {"ItemFlood",
     [](HostilePeer&, RemotePlayer& g) {
         // Tests both ways to ask for too much: fifty bombs in one message shrink to one, and the
         // twenty messages after it come too soon after that reward to give any shoe.
         g.Send(MsgDefine::GainRewardItem, Reward(std::vector<MAP_ITEM>(50, MAP_ITEM::ITEM_BOMB)));
         for (int i = 0; i < 20; ++i)
             g.Send(MsgDefine::GainRewardItem, Reward({MAP_ITEM::ITEM_SHOE}));
     },
     {"GainRewardItem"},
     [](HostilePeer& t) {
         EXPECT_EQ(t.Held("guest", MAP_ITEM::ITEM_BOMB), 1u);
         EXPECT_EQ(t.Held("guest", MAP_ITEM::ITEM_SHOE), 0u) << "within the reward interval";
     }},
    {"RewardOfAStone",
     [](HostilePeer&, RemotePlayer& g) { g.Send(MsgDefine::GainRewardItem, Reward({MAP_ITEM::STONE})); },
     {},
     {}},
    {"CtrlDialogFromAGuest",
     [](HostilePeer&, RemotePlayer& g) {
         MsgCtrlDialog msg;
         msg.dialogName = "DlgGameOver";
         msg.isOpen = true;
         g.Send(MsgDefine::CtrlDialog, msg);
     },
     {},
     {}},
    {"PauseOnlyTheHostTellsOf",
     [](HostilePeer&, RemotePlayer& g) {
         MsgPause msg;
         msg.pauseType = PAUSE_TYPE::WAIT_PLAYER;
         g.Send(MsgDefine::Pause, msg);
     },
     {},
     {}},
    {"PauseFromAConnectionWithoutPlayer",
     [](HostilePeer& t, RemotePlayer&) {
         // The last argument keeps the connection from announcing a player, so it has no role to
         // steer and Settle's probe cannot be used for it.
         t.stranger = std::make_unique<RemotePlayer>("stranger", NetworkMgr::Instance().serverPort(), false);
         const auto& pauses = t.stranger->Note(MsgDefine::Pause);
         const auto& infos = t.stranger->Note(MsgDefine::GameInfo);
         ASSERT_TRUE(PumpUntil([&] { return t.stranger->connected; }));
         MsgPause menu;
         menu.pauseType = PAUSE_TYPE::OPEN_MENU;
         t.stranger->Send(MsgDefine::Pause, menu);
         // Stands in for the probe: the host answers GameInfo even to a connection without a
         // player, and once that answer is in, the pause sent before it has been dealt with.
         t.stranger->Send(MsgDefine::GameInfo, MsgNone{});
         ASSERT_TRUE(PumpUntil([&] { return !infos.empty(); })) << "handled in order, the pause first";
         EXPECT_TRUE(pauses.empty()) << "not even its own record back";
     },
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(FromASecondConnection, HostileRequest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// The checks leave the guest's play alone: its own bomb, moves, role choice, one reward per interval
// and its pause go through.
TEST_F(HostilePeer, TheGuestsHonestRequestsGoThrough) {
    ASSERT_NO_FATAL_FAILURE(SetUpMatch());
    // Each step ends by clearing heard, so every expected list covers just the requests sent since
    // the step before. A failed ASSERT in here leaves the lambda, not the test.
    auto expectAnswer = [&](std::vector<std::string> answer, const char* what) {
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_EQ(heard, answer) << what;
        heard.clear();
    };
    // World position (7.5, 1.5) is the middle of the guest's cell (7, 1), as a cell is one unit
    // wide.
    guest->Send(MsgDefine::RoleMove, MoveFrom({7.5f, 0, 1.5f}));
    guest->Send(MsgDefine::PlayerMove, PadMoveFrom({7.5f, 0, 1.5f}, {0, 0}));
    expectAnswer({"RoleMove", "PlayerMove"}, "moves on the map");

    const float before = server->timeLeft();
    // The shoe in this reward is dropped because time was bought with it, which is why a single
    // shoe is held after the later reward.
    guest->Send(MsgDefine::GainRewardItem, Reward({MAP_ITEM::ITEM_ADD_TIME, MAP_ITEM::ITEM_SHOE}));
    expectAnswer({"UpdateLeftTime"}, "time bought");
    EXPECT_NEAR(server->timeLeft() - before, 60, 0.5) << "the minute of one purchase, less the frames since";
    // Carries the match past the reward interval. Sent at once, the next reward would be refused
    // as in the table's flood rows.
    w.world.Step(31);
    guest->Send(MsgDefine::GainRewardItem, Reward({MAP_ITEM::ITEM_SHOE}));
    expectAnswer({"GainRewardItem"}, "a reward interval later");
    EXPECT_EQ(Held("guest", MAP_ITEM::ITEM_SHOE), 1u);

    MsgPause menu;
    menu.pauseType = PAUSE_TYPE::OPEN_MENU;
    guest->Send(MsgDefine::Pause, menu);
    expectAnswer({"Pause"}, "its own pause comes back");
    MsgPause play;
    guest->Send(MsgDefine::Pause, play);
    expectAnswer({"Pause"}, "and so does its play");

    guest->Send(MsgDefine::SetBomb, BombAt(kGuestCell));
    expectAnswer({"SetBomb"}, "a bomb under the bomber");
    EXPECT_NE(RoleMgr::Instance().GetRole("forged-bomb"), nullptr);

    MsgCtrlDialog dialog;
    dialog.dialogName = "DlgWaiting";
    // Sent by the host's own client, not the guest: the kind of request that the table shows being
    // refused from a guest is passed on when it comes from the host player.
    NetworkMgr::Instance().client()->Send(MsgDefine::CtrlDialog, dialog);
    expectAnswer({"CtrlDialog"}, "the host player's dialog request");

    guest->Send(MsgDefine::SelectRole, Kind(static_cast<int>(ROLE_TYPE::Bomber_Normal2)));
    ASSERT_NO_FATAL_FAILURE(Settle());
    // Guards the iterator arithmetic below. The comparison stops at the first two names because
    // the order of deletion and creation is what counts, and further messages may follow.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 2),
              (std::vector<std::string>{"DeleteRole", "CreatePlayer"}))
        << "a kind a player plays";
}

// A single-player game's host takes nobody; a LAN room opens it, leaving the room closes it again.
TEST(HostRoom, AStrangerCannotJoinUntilTheRoomOpensAndIsDroppedWhenItCloses) {
    // Takes one host through closed, open and closed again, using the same port throughout. Being
    // turned away shows as a lost connection with no team record, and being admitted as a team
    // record from the host.
    ServerWorld w;
    GlobalData::gameMode = GAME_MODE::STAGE;
    ASSERT_TRUE(w.CreateHost());
    w.world.StepFrames(2);
    NetworkMgr& network = NetworkMgr::Instance();
    EXPECT_FALSE(network.isOpenToRemotePlayers());
    const int port = network.serverPort();
    const auto& leaves = w.Sent<MsgRoleGuid>(MsgDefine::PlayerLeave);

    // Starts capturing before the stranger connects, so the refusal cannot be logged unseen.
    test::LogCapture log;
    RemotePlayer stranger("stranger", port);
    ASSERT_TRUE(PumpUntil([&] { return stranger.lost; }));
    w.world.StepFrames(2);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 1) << "the host player alone";
    EXPECT_EQ(stranger.OwnTeam(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Log, "refused: this host takes no remote players"));

    network.OpenToRemotePlayers();
    RemotePlayer friendly("friend", port);
    ASSERT_TRUE(PumpUntil([&] { return friendly.OwnTeam() != nullptr; }));
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 2);

    // Closing also drops those already inside. The friend leaves the registry and is announced
    // with PlayerLeave; the stranger was never a player, so there is exactly one such message.
    network.CloseToRemotePlayers();
    ASSERT_TRUE(PumpUntil([&] { return friendly.lost; }));
    w.world.StepFrames(2);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 1);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].guid, "friend");

    // A new host, as after leaving a room, starts closed.
    network.OpenToRemotePlayers();
    // The room was opened again just before, so finding it closed now can only come from creating
    // the new host.
    ASSERT_TRUE(w.CreateHost());
    EXPECT_FALSE(network.isOpenToRemotePlayers());
    ConnectMgr::Instance().StopConnect();
}

}  // namespace
}  // namespace bg
