/*
 * Keeps an unattended player in LAN rooms by checking each frame where it stands: on its own host
 * it searches or joins, connected to a room it looks after its team, and with the connection gone
 * too long it returns to its own host. Search only subscribes to discovery; the room heard is
 * stored, and a later Update joins it. Waits are measured in unscaled time, so the game's time
 * scale does not stretch them. Beside the connection, the match state is followed to create the
 * pilot, remove it and print the result.
 */
#include "app/AutoGuest.h"

#include <arpa/inet.h>

#include <charconv>

#include <fmt/format.h>

#include "app/ConsoleLine.h"
#include "core/AppConst.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "net/CPlayerInfoMgr.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "progress/UserDataMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/TeamInfoUtility.h"
#include "ui/DlgHostRoom.h"
#include "ui/DlgLanGame.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// Seconds out of a room before the next search, so that a room that refuses is not asked again
// and again within a frame or two.
constexpr double kSearchPause = 1;

void Announce(const std::string& line) {
    ConsoleLine("AutoGuest", line);
}

// "ADDR:PORT" with a numeric IPv4 address and a port 1..65535.
bool ReadJoin(const std::string& text, AutoGuestOptions& options) {
    // The last colon splits the text, and from_chars must use up everything after it, so a port of
    // "77x" fails. The options are written only after both halves have passed.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string address = text.substr(0, colon);
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
    int port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, port);
    if (ec != std::errc() || ptr != end || port < 1 || port > 65535) return false;
    options.joinAddress = address;
    options.joinPort = port;
    return true;
}

}  // namespace

const char* AutoGuest::Usage() {
    return "  --lan-guest           a guest that plays by itself: joins a LAN room, the autopilot steers:\n"
           "    --join ADDR:PORT      the room at that address (default: the first room heard)\n"
           "    --name N              the player's name (kept in the preferences)\n";
}

// Works in two passes, because --name may belong to the dedicated host: the first removes the
// guest's own flags and leaves --name among the rest, the second takes it once --lan-guest is
// known to be there. Without --lan-guest the arguments stay untouched, though a --join is then an
// error. An empty result means either no guest or an error, told apart by the error text.
std::optional<AutoGuestOptions> AutoGuest::TakeOptions(std::vector<std::string>& args, std::string& error) {
    bool wanted = false;
    bool host = false;
    bool join = false;
    AutoGuestOptions options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool hasValue = i + 1 < args.size();
        if (flag == "--lan-guest") {
            wanted = true;
            continue;
        }
        // Only noted here and kept among the rest, because without --lan-guest this flag is not
        // the guest's business.
        if (flag == "--lan-host") host = true;
        if (flag != "--join") {
            rest.push_back(flag);
            continue;
        }
        join = true;
        if (!hasValue || !ReadJoin(args[i + 1], options)) {
            error = "--join needs a numeric IPv4 address and a port, as 192.168.1.20:7777";
            return std::nullopt;
        }
        ++i;
    }
    if (!wanted) {
        if (join) error = "--join belongs to --lan-guest";
        return std::nullopt;
    }
    if (host) {
        error = "--lan-guest and --lan-host cannot be both";
        return std::nullopt;
    }
    // The player's name is the guest's; without --lan-guest, --name is the dedicated host's.
    args.clear();
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != "--name") {
            args.push_back(rest[i]);
            continue;
        }
        if (i + 1 >= rest.size() || rest[i + 1].empty() || rest[i + 1].size() > 100) {
            error = "--name needs a name of 1 to 100 bytes";
            return std::nullopt;
        }
        options.name = rest[++i];
    }
    return options;
}

void AutoGuest::Create(const AutoGuestOptions& options, GameMain& game) {
    if (!options.name.empty()) UserDataMgr::Instance().SetUserName(options.name);
    auto* guest = SceneObject::Create("AutoGuest")->AddComponent<AutoGuest>();
    guest->m_options = options;
    guest->m_game = Ref<GameMain>(&game);
}

void AutoGuest::OnDestroy() {
    StopSearch();
    StopSteering();
}

void AutoGuest::Update() {
    const GameMain* main = m_game.get();
    if (!main || !main->startedUp()) return;
    // Runs before the returns below, so that a match whose end comes together with the loss of the
    // room still gets its last line and its pilot removed.
    FollowMatch();
    Game* game = Game::Instance();
    if (game->isRejoining()) return;
    const double now = Time::unscaledTime();
    if (NetworkFunc::IsHost()) {
        // Out of any room, on this device's own host; once its player is made, as the start menu waits.
        if (GlobalData::HeroId.empty() || now < m_nextSearchAt) return;
        // A given address needs no search; it is asked again after each pause for as long as the
        // guest is on its own host.
        if (!m_options.joinAddress.empty()) {
            Join({m_options.joinAddress, m_options.joinPort, m_options.joinAddress});
        } else if (m_heard) {
            // Copied because StopSearch clears m_heard.
            const LanServerInfo room = *m_heard;
            StopSearch();
            Join(room);
        } else if (!m_searching) {
            Search();
        }
        return;
    }
    const auto& client = NetworkMgr::Instance().client();
    if (client && client->isConnected()) {
        // Renewed while connected, so the five seconds count from the last frame with a
        // connection: lost at 100, the room is given up at 105 and the next attempt waits until
        // 106.
        m_askedAt = now;
        if (now >= m_nextTeamPickAt) PickFreeTeam();
        return;
    }
    // Still waiting, for a first connection or for a lost one to come back. A negative time means
    // that nothing was asked for, and then there is no wait.
    if (m_askedAt >= 0 && now - m_askedAt < LOST_SECONDS) return;
    Announce("out of the room; searching again");
    m_askedAt = -1;
    m_nextSearchAt = now + kSearchPause;
    game->ReturnToOwnHost(false);
}

void AutoGuest::Search() {
    Announce("searching");
    LanDiscovery* discovery = LanDiscovery::active();
    discovery->receivedBroadcast += Delegate<void(const LanServerInfo&)>(this, &AutoGuest::OnRoomHeard);
    if (!discovery->isClient()) discovery->StartAsClient();
    m_searching = true;
}

void AutoGuest::StopSearch() {
    m_heard.reset();
    if (!m_searching) return;
    m_searching = false;
    // Without a discovery instance there is nothing to unsubscribe from, as can happen while the
    // scene is torn down.
    if (!LanDiscovery::HasInstance()) return;
    LanDiscovery* discovery = LanDiscovery::active();
    discovery->receivedBroadcast -= Delegate<void(const LanServerInfo&)>(this, &AutoGuest::OnRoomHeard);
    discovery->StopBroadcast();
}

// Keeps the first usable room and ignores later ones until StopSearch clears it. Joining from here
// would remove this handler in the middle of the broadcast that called it, so that is left to
// Update.
void AutoGuest::OnRoomHeard(const LanServerInfo& info) {
    if (!m_heard && !info.serverIP.empty() && info.serverPort > 0) m_heard = info;
}

void AutoGuest::Join(const LanServerInfo& room) {
    Announce(fmt::format("joining \"{0}\" at {1}:{2}", room.serverName, room.serverIP, room.serverPort));
    // Both times are set before the request, so they hold for a failed one as well.
    m_askedAt = Time::unscaledTime();
    m_nextSearchAt = m_askedAt + kSearchPause;
    if (!Game::Instance()->JoinRoom(room.serverIP, room.serverPort)) return;
    // As the LAN dialog does: its room dialog chooses the player's bomber.
    UIManager& ui = UIManager::Instance();
    ui.CloseDialog<DlgLanGame>();
    if (DlgHostRoom* dialog = ui.OpenDialog<DlgHostRoom>()) dialog->SetHostMode(false);
}

// In a versus room, as a person would on its line: off a team another player has, onto one nobody
// plays on, so that the match has as many sides as it can.
void AutoGuest::PickFreeTeam() {
    if (GlobalData::gameMode != GAME_MODE::VERSUS || Game::Instance()->gameState() != GAME_STATE::NONE)
        return;
    const CPlayerInfoMgr& players = CPlayerInfoMgr::Instance();
    CTeamInfo own;
    if (!players.GetTeamInfo(GlobalData::HeroId, own) || own.team == TEAM::NONE) return;
    bool taken[AppConst::MAX_TEAM] = {};
    bool shared = false;
    // One pass gathers which teams are in use, the guest's included, and whether somebody else is
    // on the guest's team. Players without a team, such as a watching host, count for neither.
    for (const CPlayerInfo& player : players.AllPlayerInfo()) {
        CTeamInfo team;
        if (!players.GetTeamInfo(player.guidPlayer, team) || team.team == TEAM::NONE) continue;
        const int value = TeamInfoUtility::Team2Value(team.team);
        if (value >= 0 && value < AppConst::MAX_TEAM) taken[value] = true;
        shared = shared || (player.guidPlayer != GlobalData::HeroId && team.team == own.team);
    }
    // Alone on its team the guest stays, since moving would not add a side.
    if (!shared) return;
    // Asks for the lowest free team value: sharing 0 while only 0 is in use, the guest asks for 1.
    // If no team is free, nothing is sent and it stays where it is.
    for (int value = 0; value < AppConst::MAX_TEAM; ++value) {
        if (taken[value]) continue;
        MsgTeamInfo msg;
        msg.guid = own.guid;
        msg.team = TeamInfoUtility::Value2Team(value);
        msg.roleType = own.roleType;
        msg.color = own.color;
        GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, msg);
        Announce(fmt::format("takes {0}, which nobody plays on", EnumName(msg.team)));
        // The host's answer comes back before another look.
        m_nextTeamPickAt = Time::unscaledTime() + 1;
        return;
    }
}

// A pilot for each match played, and the match's last line when it is left after its end.
void AutoGuest::FollowMatch() {
    const Game* game = Game::Instance();
    const GAME_STATE state = game->gameState();
    // Only a match it played: a guest that joins during a match is told its end as well.
    if (m_state == GAME_STATE::GAME_OVER && state != GAME_STATE::GAME_OVER && !m_team.empty()) {
        int score = 0;
        int kills = 0;
        game->GetScore(score, kills);
        Announce(fmt::format("over: {0}; {1} ({2}) score {3} kills {4} lives {5}", EnumName(game->overType()),
                             UserDataMgr::Instance().GetUserName(), m_team, score, kills, game->GetLife()));
        // Cleared so that the line is printed once for the match.
        m_team.clear();
    }
    m_state = state;
    // Steer returns without a pilot while the player's team is not known; as m_pilot is then still
    // empty, the next frame tries again.
    if (state == GAME_STATE::PLAYING && !m_pilot)
        Steer();
    else if (state != GAME_STATE::PLAYING && m_pilot)
        StopSteering();
}

void AutoGuest::Steer() {
    const CPlayerInfoMgr& players = CPlayerInfoMgr::Instance();
    CTeamInfo own;
    if (GlobalData::HeroId.empty() || !players.GetTeamInfo(GlobalData::HeroId, own) || own.team == TEAM::NONE)
        return;
    // Everyone on another team is a rival, so the list stays empty in a match where all share one
    // team.
    std::vector<std::string> rivals;
    for (const CPlayerInfo& player : players.AllPlayerInfo()) {
        CTeamInfo other;
        if (players.GetTeamInfo(player.guidPlayer, other) && other.team != TEAM::NONE &&
            other.team != own.team)
            rivals.push_back(player.guidPlayer);
    }
    m_pilot = ComputerBomberMgr::MakePilot("AutoGuestPilot", GlobalData::HeroId, std::move(rivals),
                                           BOT_LEVEL::NORMAL);
    m_team = EnumName(own.team);
    Announce(fmt::format("playing {0} as {1} ({2})", EnumName(GlobalData::gameMode),
                         UserDataMgr::Instance().GetUserName(), m_team));
}

void AutoGuest::StopSteering() {
    // Destroys the pilot's whole scene object. If the pilot is already gone, only the reference is
    // cleared.
    if (Autopilot* pilot = m_pilot.get()) Engine::Instance().Destroy(&pilot->gameObject());
    m_pilot = {};
}

BG_REGISTER_COMPONENT(AutoGuest, Component)

}  // namespace bg
