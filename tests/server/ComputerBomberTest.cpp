// Computer bombers: the host player seats and unseats them in the room and every device sees them;
// nobody else may; a person who joins a full room takes a computer's seat; only the host steers
// them; a watching host plays no bomber. Whole matches of computer bombers on a stage run to their
// end by the rules and replay from their seed, and a hard bomber beats an easy one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "RemotePlayer.h"
#include "ServerWorld.h"
#include "app/GameSetup.h"
#include "engine/net/NetMessage.h"
#include "map/MapDataMgr.h"
#include "net/MsgDefine.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/MatchSim.h"
#include "server/SPlayerInfoMgr.h"
#include "server/ServerGameMessage.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using test::PumpUntil;
using test::RemotePlayer;
using test::ServerWorld;

// A guest noting who enters and leaves the room.
struct Guest : RemotePlayer {
    // The base is built first and the lists below are set up after it, because Note belongs to the
    // base.
    Guest(std::string id, int port) : RemotePlayer(std::move(id), port) {}
    // These four refer to lists that the base keeps filling while messages are pumped. A test can
    // therefore remember a size and wait for it to grow.
    const std::vector<MsgPlayerInfo>& entered = Note(MsgDefine::PlayerEnter);
    const std::vector<MsgRoleGuid>& left = Note(MsgDefine::PlayerLeave);
    const std::vector<MsgCreatePlayer>& created = Note(MsgDefine::CreatePlayer);
    const std::vector<MsgFaceToPos>& probes = Note(MsgDefine::FaceToPos);

    // The list holds every team message heard, so the latest one for the guid is the current
    // state. Null means none has come in. The pointer leads into the list and should not be kept
    // across further pumping, which may move its contents.
    const MsgTeamInfo* TeamOf(const std::string& guid) const {
        const MsgTeamInfo* last = nullptr;
        for (const MsgTeamInfo& team : *teams)
            if (team.guid == guid) last = &team;
        return last;
    }
};

// Takes the level as a plain number so that a test can also send one outside the enum.
MsgAddComputerBomber Bot(TEAM team, int level) {
    MsgAddComputerBomber msg;
    msg.team = team;
    msg.level = level;
    return msg;
}

// Requests travel as network messages through FromHost and FromGuest. What the host made of them
// is read straight from the server's managers, and what others were told is read from the guest's
// lists after pumping.
class ComputerBombersInTheRoom : public ::testing::Test {
protected:
    // A versus room on the game's own host with one guest in it.
    void SetUp() override {
        // Set before the host is created. The teams asked for in these tests belong to this mode.
        GlobalData::gameMode = GAME_MODE::VERSUS;
        ASSERT_TRUE(w.CreateHost());
        // Has to come before the guest connects to the server's port.
        NetworkMgr::Instance().OpenToRemotePlayers();
        w.world.StepFrames(2);
        host = GlobalData::HeroId;
        guest = std::make_unique<Guest>("guest", NetworkMgr::Instance().serverPort());
        // Once the guest has a team it is seated, so every test here begins with two seats taken:
        // the host player and the guest.
        ASSERT_TRUE(PumpUntil([&] { return guest->OwnTeam() != nullptr; }));
    }

    // The host player's own device asks, as its room does.
    template <typename Id, typename M>
    void FromHost(Id id, const M& msg) {
        // The host's own client and the server run in this process, and two frames are enough for
        // the request to be handled. Callers check the result at once.
        NetworkMgr::Instance().client()->Send(id, msg);
        w.world.StepFrames(2);
    }
    // The guest's request has been handled once the host relays a probe sent after it on the same
    // ordered channel.
    template <typename Id, typename M>
    void FromGuest(Id id, const M& msg) {
        guest->Send(id, msg);
        MsgFaceToPos probe;
        probe.guidRole = "guest";
        // Taken before the probe is sent, so the wait below ends with this probe and not with an
        // earlier one.
        const size_t heard = guest->probes.size();
        guest->Send(MsgDefine::FaceToPos, probe);
        ASSERT_TRUE(PumpUntil([&] { return guest->probes.size() > heard; }));
        w.world.StepFrames(2);
    }
    // The host starts a versus match on stage 1 at once, as its room's Start does.
    void StartVersusOnStage1() {
        MsgStartGame start;
        start.bStageMap = true;
        start.nStage = 1;
        start.gameMode = GAME_MODE::VERSUS;
        FromHost(MsgDefine::StartGameAtOnce, start);
    }

    ServerWorld w;
    ComputerBomberMgr& bots = ComputerBomberMgr::Instance();
    std::string host;
    // Declared after the server world and so destroyed before it: the guest goes while the host
    // still stands.
    std::unique_ptr<Guest> guest;
};

TEST_F(ComputerBombersInTheRoom, TheHostSeatsAndUnseatsComputerBombersThatEveryDeviceSees) {
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM3, static_cast<int>(BOT_LEVEL::HARD)));
    ASSERT_EQ(bots.All().size(), 1u);
    const std::string bot = bots.All().front();
    ASSERT_TRUE(PumpUntil([&] { return guest->TeamOf(bot) != nullptr; }));
    const auto enter = std::ranges::find(guest->entered, bot, &MsgPlayerInfo::guid);
    ASSERT_NE(enter, guest->entered.end());
    EXPECT_NE(enter->userName.find("Hard"), std::string::npos)
        << enter->userName << ": its name shows its level";
    EXPECT_EQ(guest->TeamOf(bot)->team, TEAM::TEAM3);
    EXPECT_EQ(guest->TeamOf(bot)->roleType, ComputerBomberMgr::ROLE_KIND);
    // The host player, the guest and the one computer bomber.
    EXPECT_EQ(ComputerBomberMgr::SeatedPlayers(), 3);

    // The lambda is called on the spot, just to build the message inside the argument list.
    FromHost(MsgDefine::RemoveComputerBomber, [&] {
        MsgRoleGuid msg;
        msg.guid = bot;
        return msg;
    }());
    EXPECT_TRUE(bots.All().empty());
    ASSERT_TRUE(PumpUntil([&] { return !guest->left.empty(); }));
    EXPECT_EQ(guest->left.back().guid, bot);
    // Leaving must clear the host's player register too, not merely the list of computer bombers.
    SPlayerInfo gone;
    EXPECT_FALSE(SPlayerInfoMgr::Instance().GetPlayerInfo(bot, gone));
}

// What the host must refuse, each from a fresh room: nothing is seated or unseated.
TEST_F(ComputerBombersInTheRoom, RequestsTheHostRefuses) {
    // A refusal sends nothing back to wait for. FromGuest's probe makes this check meaningful,
    // since without it the list could be empty because the request had not arrived yet.
    FromGuest(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM2, 1));
    EXPECT_TRUE(bots.All().empty()) << "only the host player seats computer bombers";
    // The levels run from 0 to 2, so 3 and -1 are the nearest values outside at either end.
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM2, 3));
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM2, -1));
    EXPECT_TRUE(bots.All().empty()) << "no such level";
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::NEUTRAL, 1));
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::NONE, 1));
    EXPECT_TRUE(bots.All().empty()) << "no team of the mode";

    // The same request with a proper level and team goes through, which shows that the refusals
    // above were due to those values.
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM2, 1));
    ASSERT_EQ(bots.All().size(), 1u);
    MsgRoleGuid remove;
    remove.guid = bots.All().front();
    FromGuest(MsgDefine::RemoveComputerBomber, remove);
    EXPECT_EQ(bots.All().size(), 1u) << "a guest unseats nobody";
    // Sent by the host, who may unseat computer bombers, but the guid is a person's, so the guest
    // has to remain.
    remove.guid = "guest";
    FromHost(MsgDefine::RemoveComputerBomber, remove);
    SPlayerInfo person;
    EXPECT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo("guest", person))
        << "a person is no computer bomber";

    // Host, guest and two computer bombers fill the four seats, so the request after this one
    // finds no room.
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM4, 1));
    EXPECT_EQ(ComputerBomberMgr::SeatedPlayers(), 4);
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM4, 1));
    EXPECT_EQ(bots.All().size(), 2u) << "every seat is taken";
}

TEST_F(ComputerBombersInTheRoom, APersonWhoJoinsAFullRoomTakesTheLastComputersSeat) {
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM3, 0));
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM4, 2));
    ASSERT_EQ(bots.All().size(), 2u);
    const std::string first = bots.All()[0];
    const std::string last = bots.All()[1];
    // Waiting for a team of its own proves that the newcomer was taken in although all four seats
    // were filled.
    Guest late("late", NetworkMgr::Instance().serverPort());
    ASSERT_TRUE(PumpUntil([&] { return late.OwnTeam() != nullptr; }));
    // The computer bomber seated last gives way and the earlier one stays. One comes and one goes,
    // so the count remains 4.
    EXPECT_EQ(bots.All(), std::vector<std::string>{first});
    EXPECT_EQ(ComputerBomberMgr::SeatedPlayers(), 4);
    ASSERT_TRUE(PumpUntil([&] { return !guest->left.empty(); }));
    EXPECT_EQ(guest->left.back().guid, last);
}

TEST_F(ComputerBombersInTheRoom, APersonWhoJoinsDuringAMatchTakesAComputersSeatAtTheNextLoad) {
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM3, 1));
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM4, 1));
    StartVersusOnStage1();
    ASSERT_EQ(GameServer::Instance()->gameState(), GAME_STATE::PLAYING);
    Guest late("late", NetworkMgr::Instance().serverPort());
    ASSERT_TRUE(PumpUntil([&] { return late.OwnTeam() != nullptr; }));
    // For now there are five: three people and two computer bombers. The surplus is settled when
    // the next match loads.
    EXPECT_EQ(bots.All().size(), 2u) << "nobody is unseated in the middle of a match";

    // The running match has to end first. The next start then drops one computer bomber, leaving
    // three people and one computer in four seats.
    FromHost(MsgDefine::ExitGame, MsgNone{});
    StartVersusOnStage1();
    EXPECT_EQ(bots.All().size(), 1u);
    EXPECT_EQ(ComputerBomberMgr::SeatedPlayers(), ComputerBomberMgr::MAX_SEATS);
    // One message per seated player is awaited, and the latecomer must be among them.
    ASSERT_TRUE(PumpUntil([&] { return late.created.size() >= 4; }));
    EXPECT_TRUE(std::ranges::any_of(late.created, [](const MsgCreatePlayer& m) { return m.guid == "late"; }));
}

TEST_F(ComputerBombersInTheRoom, OnlyTheHostPlayerSteersAComputerBomber) {
    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM2, 1));
    const std::string bot = bots.All().front();
    SPlayerInfo hostPlayer, guestPlayer;
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo(host, hostPlayer));
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetPlayerInfo("guest", guestPlayer));
    // The messages are made by hand with an empty body. What tells the senders apart is the
    // connection id, taken from the player register.
    const NetMessage fromHost(MsgDefine::PlayerMove.value, hostPlayer.connectionId, {});
    const NetMessage fromGuest(MsgDefine::PlayerMove.value, guestPlayer.connectionId, {});
    EXPECT_TRUE(ServerGameMessage::IsSenderOf(fromHost, bot, "PlayerMove"));
    EXPECT_FALSE(ServerGameMessage::IsSenderOf(fromGuest, bot, "PlayerMove"));
    EXPECT_FALSE(ServerGameMessage::IsSenderOf(fromHost, "guest", "PlayerMove"))
        << "a person's role is its own";
}

TEST_F(ComputerBombersInTheRoom, AWatchingHostPlaysNoBomberAndAGuestMayNotWatch) {
    // Team NONE is how a player asks to watch. The host is granted it; the guest sends the same
    // request below and keeps TEAM2.
    MsgTeamInfo watch;
    watch.guid = host;
    watch.team = TEAM::NONE;
    watch.roleType = ROLE_TYPE::Bomber_Normal;
    FromHost(MsgDefine::UpdateTeamInfo, watch);
    // Starts from the guest's current team message, so its guid and other fields are genuine and
    // the refusal is about the team.
    MsgTeamInfo guestWatch = *guest->OwnTeam();
    guestWatch.team = TEAM::NONE;
    guestWatch.roleType = ROLE_TYPE::Bomber_Normal;
    FromGuest(MsgDefine::UpdateTeamInfo, guestWatch);
    STeamInfo hostTeam, guestTeam;
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetTeamInfo(host, hostTeam));
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetTeamInfo("guest", guestTeam));
    EXPECT_EQ(hostTeam.team, TEAM::NONE);
    EXPECT_EQ(guestTeam.team, TEAM::TEAM2) << "the guest plays on";
    guestWatch.team = TEAM::NEUTRAL;
    FromGuest(MsgDefine::UpdateTeamInfo, guestWatch);
    ASSERT_TRUE(SPlayerInfoMgr::Instance().GetTeamInfo("guest", guestTeam));
    EXPECT_EQ(guestTeam.team, TEAM::TEAM2) << "nobody joins the stage's side";

    FromHost(MsgDefine::AddComputerBomber, Bot(TEAM::TEAM3, 1));
    StartVersusOnStage1();
    ASSERT_TRUE(PumpUntil([&] { return guest->created.size() >= 2; }));
    // The exact list is compared: the guest and the computer bomber in that order, and no entry
    // for the watching host.
    std::vector<std::string> made;
    for (const MsgCreatePlayer& msg : guest->created)
        made.push_back(msg.guid);
    EXPECT_EQ(made, (std::vector<std::string>{"guest", bots.All().front()}));
    // The guest gets the first start cell, index 0, although the host entered the room before it.
    EXPECT_EQ(guest->created[0].posGrid, MapDataMgr::Instance().GetStageMapData(1)->listPosPlayer[0])
        << "a watcher takes no start cell";
}

// Whole versus matches of computer bombers watched by the host, as `blastgrid-tool sim` plays them.
class GameHooks : public testing::Environment {
    // Runs once before the first test of the whole program, not just before the matches below.
    void SetUp() override { InstallGameHooks(); }
};
// The variable exists so that the registration happens during start-up, ahead of the test run.
// GoogleTest takes ownership of the object, so it must not be deleted here.
testing::Environment* const kGameHooks = testing::AddGlobalTestEnvironment(new GameHooks);

// The order of the levels decides the teams: the first bomber plays for TEAM1, the second for
// TEAM2. The 600 seconds are the limit given to the simulation itself, apart from the stage's own
// play time.
MatchSimOptions Versus(int stage, std::uint64_t seed, std::vector<BOT_LEVEL> levels) {
    MatchSimOptions options;
    options.stage = stage;
    options.mode = GAME_MODE::VERSUS;
    options.seconds = 600;
    options.seed = seed;
    options.bots = std::move(levels);
    return options;
}

TEST(ComputerBomberMatch, FourComputerBombersPlayAVersusMatchToItsEndAndReplayFromTheSeed) {
    constexpr int kStage = 6;
    const auto levels =
        std::vector<BOT_LEVEL>{BOT_LEVEL::EASY, BOT_LEVEL::NORMAL, BOT_LEVEL::HARD, BOT_LEVEL::NORMAL};
    // Both runs get identical options, seed 4 included, so a difference between them would mean
    // that something besides the seed steers the match.
    MatchSimResult first = RunMatchSim(Versus(kStage, 4, levels));
    MatchSimResult second = RunMatchSim(Versus(kStage, 4, levels));
    ASSERT_TRUE(first.started);
    EXPECT_EQ(first.outcome, "WIN") << first.ToJson();
    EXPECT_NE(first.winningTeam, TEAM::NONE);
    EXPECT_GT(first.lives, 0) << "the team standing last, or with most lives at the time-out, wins";
    const double playTime = MapDataMgr::Instance().GetStageMapData(kStage)->playTime;
    // The bound comes from the stage's own play time plus the protected time at the start, with
    // one second to spare.
    EXPECT_LE(first.seconds, playTime + GameServer::START_PROTECT_TIME + 1) << "the rules end it";
    // The time spent on the real clock differs from run to run, so it is cleared before the two
    // results are compared as text.
    first.wallMs = second.wallMs = 0;
    EXPECT_EQ(first.ToJson(), second.ToJson());
    EXPECT_NE(first.ToJson().find(R"("winningTeam":")" + EnumName(first.winningTeam)), std::string::npos);
}

TEST(ComputerBomberMatch, AHardBomberBeatsAnEasyOneInMostOfTwentySeeds) {
    int hardWins = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // Each takes either start cell in turn.
        const bool hardFirst = seed % 2 == 1;
        const MatchSimResult result =
            RunMatchSim(Versus(6, seed,
                               hardFirst ? std::vector<BOT_LEVEL>{BOT_LEVEL::HARD, BOT_LEVEL::EASY}
                                         : std::vector<BOT_LEVEL>{BOT_LEVEL::EASY, BOT_LEVEL::HARD}));
        ASSERT_TRUE(result.started);
        // The hard bomber's team depends on its place in the list: TEAM1 for odd seeds, TEAM2 for
        // even ones. A match without a winner does not count for it.
        if (result.winningTeam == (hardFirst ? TEAM::TEAM1 : TEAM::TEAM2)) ++hardWins;
    }
    // At least 11 of 20. If the start cell alone decided the matches, the hard bomber would win
    // exactly 10 and the test would fail.
    EXPECT_GT(hardWins, 10);
}

}  // namespace
}  // namespace bg
