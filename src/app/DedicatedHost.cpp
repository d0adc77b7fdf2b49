/*
 * Runs a LAN room with nobody playing at the host: it opens the room, fills seats with bots,
 * starts a match when its condition is met, reports the result and opens again on the next map.
 * Update drives this as a small state machine held in m_playing, m_begun and m_reopenAt, with one
 * phase acting in a frame. The options double as state, since the rotation writes the current map
 * back into them. Join and leave messages serve only the console lines; seats are counted afresh
 * from the player managers.
 */
#include "app/DedicatedHost.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/ConsoleLine.h"
#include "core/AppConst.h"
#include "core/DelayInvoke.h"
#include "core/MessageHelper.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "map/MapDataMgr.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ConnectMgr.h"
#include "net/GameFunc.h"
#include "net/LanDiscovery.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/GameServer.h"
#include "server/NetworkSetup.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// Game seconds the scores stay on the players' screens before the room opens again.
constexpr double kReopenSeconds = 6;
// A match asked for that has not begun by then never will: its map did not load.
constexpr double kStartTimeout = 10;

// Set by Create so that Shutdown can find the host; when it yields null, Shutdown does nothing.
Ref<DedicatedHost> s_host;

// A line for the log and for whoever watches the console.
void Announce(const std::string& line) {
    ConsoleLine("DedicatedHost", line);
}

// Accepts a number only if it makes up the whole text: "3x" leaves a rest, and "inf" parses but is
// not finite.
bool ReadWhole(const std::string& text, double& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

const char* DedicatedHost::Usage() {
    return "  --lan-host            a dedicated LAN host without a window's player (with --headless):\n"
           "    --name N              the room's name\n"
           "    --map stage:N|custom:NAME  the first map of the rotation (default stage:1)\n"
           "    --mode VERSUS|STAGE   versus (default) or a stage played together\n"
           "    --bots K              computer bombers on free seats, 0 to 4 (default 3)\n"
           "    --start-when-full     start once every seat is taken (default)\n"
           "    --start-after S       start S seconds after the first person joined\n";
}

// Takes the host's flags out of args, which is replaced by the rest even on failure; the first
// error ends the loop. Without --lan-host any of the other flags is an error. That includes
// --name, so for a self-playing guest AutoGuest::TakeOptions has to take its --name first.
std::optional<DedicatedHostOptions> DedicatedHost::TakeOptions(std::vector<std::string>& args,
                                                               std::string& error) {
    bool wanted = false;
    DedicatedHostOptions options;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string& flag = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : "";
        const auto needValue = [&]() {
            if (!hasValue) error = flag + " needs a value";
            return hasValue;
        };
        double number = 0;
        if (flag == "--lan-host") {
            wanted = true;
        } else if (flag == "--start-when-full") {
            // A negative delay stands for waiting until the room is full; of this flag and
            // --start-after, the later one wins.
            options.startAfter = -1;
        } else if (flag == "--name") {
            if (!needValue()) break;
            if (value.empty() || value.size() > 100) error = "--name needs a name of 1 to 100 bytes";
            options.name = value;
            ++i;
        } else if (flag == "--map") {
            if (!needValue()) break;
            // Numbers are read as doubles, so floor tests for a whole one: stage:2 passes,
            // stage:2.5 does not.
            if (value.starts_with("stage:") && ReadWhole(value.substr(6), number) && number >= 1 &&
                number <= AppConst::MAX_STAGE && number == std::floor(number)) {
                options.stageMap = true;
                options.stage = static_cast<int>(number);
            } else if (value.starts_with("custom:") && value.size() > 7) {
                options.stageMap = false;
                options.customMap = value.substr(7);
            } else {
                error = "--map is stage:N (1 to 35) or custom:NAME, not \"" + value + "\"";
            }
            ++i;
        } else if (flag == "--mode") {
            if (!needValue()) break;
            const auto mode = EnumParse<GAME_MODE>(value);
            if (!mode || *mode == GAME_MODE::ENDLESS)
                error = "--mode is VERSUS or STAGE, not \"" + value + "\"";
            else
                options.mode = *mode;
            ++i;
        } else if (flag == "--bots") {
            if (!needValue()) break;
            if (!ReadWhole(value, number) || number < 0 || number > ComputerBomberMgr::MAX_SEATS ||
                number != std::floor(number))
                error = "--bots needs a whole number from 0 to 4, not \"" + value + "\"";
            options.bots = static_cast<int>(number);
            ++i;
        } else if (flag == "--start-after") {
            if (!needValue()) break;
            if (!ReadWhole(value, number) || number < 0 || number > 24 * 3600)
                error = "--start-after needs a number of seconds, not \"" + value + "\"";
            options.startAfter = number;
            ++i;
        } else {
            rest.push_back(flag);
        }
    }
    // Fewer arguments left than came in means that a host flag was taken, although --lan-host was
    // not among them.
    if (!wanted && error.empty() && rest.size() != args.size())
        error = "--name, --map, --mode, --bots, --start-when-full and --start-after belong to --lan-host";
    args = std::move(rest);
    if (!error.empty() || !wanted) return std::nullopt;
    return options;
}

// The instances called here without using a result are made to exist before the room opens. If
// Open fails, the half-made host object is destroyed and the caller gets false.
bool DedicatedHost::Create(const DedicatedHostOptions& options) {
    const SceneObject* canvas = Engine::Instance().Find("MainCanvas");
    if (!canvas || !canvas->GetComponent<Canvas>()) Canvas::Create("MainCanvas");
    if (!MapLayer::Instance()) SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    DelayInvoke::Instance();
    Game::Instance();
    auto* host = SceneObject::Create("DedicatedHost")->AddComponent<DedicatedHost>();
    host->m_options = options;
    s_host = Ref<DedicatedHost>(host);
    if (host->Open()) return true;
    Engine::Instance().Destroy(&host->gameObject());
    return false;
}

// The map is tried before any networking is set up, so an unplayable one fails without a port
// being opened. Mode, seat limit and name are set before CreateHost, and the room is advertised
// only once the listeners are in place.
bool DedicatedHost::Open() {
    MapDataMgr& maps = MapDataMgr::Instance();
    maps.SearchAllCustomMap();
    const bool readable = m_options.stageMap ? maps.GetStageMapData(m_options.stage) != nullptr
                                             : maps.LoadPlayableCustomMap(m_options.customMap) != nullptr;
    if (!readable) {
        Log::Error("DedicatedHost error: the map {0} cannot be played.", MapName());
        return false;
    }
    GlobalData::isSinglePlayer = false;
    GlobalData::gameMode = m_options.mode;
    InstallGameNetworking();
    NetworkMgr& network = NetworkMgr::Instance();
    // The host plays no bomber of its own: every seat may be a person's.
    network.setMaxConnections(ComputerBomberMgr::MAX_SEATS);
    network.setServerName(m_options.name);
    if (!ConnectMgr::Instance().CreateHost()) {
        Log::Error("DedicatedHost error: no host could be made on port {0} or the next five.",
                   network.serverPort());
        return false;
    }
    network.OpenToRemotePlayers();
    MessageHelper::AddListener(MessageName::PLAYER_ENTER,
                               MessageHandler<const MsgPlayerInfo&>(this, &DedicatedHost::OnPlayerEnter));
    MessageHelper::AddListener(MessageName::PLAYER_LEAVE,
                               MessageHandler<const MsgRoleGuid&>(this, &DedicatedHost::OnPlayerLeave));
    OpenRoom();
    return true;
}

void DedicatedHost::Shutdown() {
    if (DedicatedHost* host = s_host.get()) Engine::Instance().DestroyImmediate(&host->gameObject());
}

// Undoes Open: the listeners are removed with the same message and method pairs they were added
// with, as they point at this object. The broadcast stops before the connection does, so that a
// closed room is not advertised.
void DedicatedHost::OnDestroy() {
    MessageHelper::RemoveListener(MessageName::PLAYER_ENTER,
                                  MessageHandler<const MsgPlayerInfo&>(this, &DedicatedHost::OnPlayerEnter));
    MessageHelper::RemoveListener(MessageName::PLAYER_LEAVE,
                                  MessageHandler<const MsgRoleGuid&>(this, &DedicatedHost::OnPlayerLeave));
    if (!NetworkFunc::IsHost()) return;
    if (LanDiscovery::HasInstance()) LanDiscovery::active()->StopBroadcast();
    ConnectMgr::Instance().StopConnect();
    Announce("stopped");
}

std::string DedicatedHost::MapName() const {
    return m_options.stageMap ? fmt::format("stage:{0}", m_options.stage) : "custom:" + m_options.customMap;
}

void DedicatedHost::OpenRoom() {
    LanDiscovery* discovery = LanDiscovery::active();
    discovery->setServerPort(NetworkMgr::Instance().serverPort());
    discovery->setServerName(m_options.name);
    discovery->StartAsServer();
    // People still in the room after a match restart the --start-after clock from now; -1 means
    // nobody is there, and Update sets the time when somebody is.
    m_firstJoinAt = People() > 0 ? Time::time() : -1;
    Announce(fmt::format("room \"{0}\" open on port {1}: {2} in {3}", m_options.name,
                         NetworkMgr::Instance().serverPort(), MapName(), EnumName(m_options.mode)));
}

// Bots are seated players too, so they are subtracted: four seated with three bots makes one
// person.
int DedicatedHost::People() const {
    return ComputerBomberMgr::SeatedPlayers() - static_cast<int>(ComputerBomberMgr::Instance().All().size());
}

// The computer bombers take the first teams nobody plays on (all of them the first team outside
// versus), while seats are free.
void DedicatedHost::FillSeats() {
    ComputerBomberMgr& bots = ComputerBomberMgr::Instance();
    // Both limits are checked again for each bot, since every one added changes the counts.
    while (static_cast<int>(bots.All().size()) < m_options.bots &&
           ComputerBomberMgr::SeatedPlayers() < ComputerBomberMgr::MAX_SEATS) {
        TEAM team = TEAM::TEAM1;
        // The search stops at the first team without players, or ends on the last team if all have
        // some. It starts anew for each bot: with a person on the first team and the second empty,
        // a bot goes to the second, and the next one looks further on.
        if (m_options.mode == GAME_MODE::VERSUS)
            for (int value = 0; value < AppConst::MAX_TEAM; ++value) {
                team = TeamInfoUtility::Value2Team(value);
                if (SPlayerInfoMgr::Instance().GetTeamPlayerInfoList(team).empty()) break;
            }
        // An empty identifier means that no bot was added; without the break the loop would go on
        // trying with unchanged counts.
        if (bots.Add(team, BOT_LEVEL::NORMAL).empty()) break;
    }
}

void DedicatedHost::Update() {
    // The host's own player registers first; it only watches.
    if (GlobalData::HeroId.empty()) return;
    // Sent once. Being on no team keeps the host's player out of the lists of players and scores
    // below. The return leaves the counting of seats to a later frame.
    if (!m_watching) {
        MsgTeamInfo watch;
        watch.guid = GlobalData::HeroId;
        watch.team = TEAM::NONE;
        watch.roleType = ComputerBomberMgr::ROLE_KIND;
        GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, watch);
        m_watching = true;
        return;
    }
    const GAME_STATE state = GameServer::Instance()->gameState();
    // The server's state is something other than PLAYING both before a match has begun and after
    // its end, and m_begun tells the two apart. Without it, a match still loading would be taken
    // for a finished one.
    if (m_playing) {
        if (state == GAME_STATE::PLAYING) {
            m_begun = true;
        } else if (m_begun) {
            EndMatch();
        } else if (Time::time() - m_startedAt > kStartTimeout) {
            Log::Error("DedicatedHost error: the match on {0} did not begin; the room opens on the next map.",
                       MapName());
            // No scores are to be shown, so the room opens at once, without the pause that follows
            // a played match.
            m_playing = false;
            NextMap();
            OpenRoom();
        }
        return;
    }
    // During the pause after a match no seats are filled and nothing starts. When it is over, the
    // server leaves the match first, then the players are sent the room dialog, and the map moves
    // on before OpenRoom announces it.
    if (m_reopenAt >= 0) {
        if (Time::time() < m_reopenAt) return;
        m_reopenAt = -1;
        GameServer::Instance()->ExitGame();
        MsgCtrlDialog room;
        room.dialogName = std::string(AppConst::DlgHostRoom);
        room.isOpen = true;
        NetworkMgr::Instance().server().SendToAll(MsgDefine::CtrlDialog, room);
        NextMap();
        OpenRoom();
        return;
    }
    ComputerBomberMgr::Instance().GiveUpSurplusSeats();
    // Seats are filled before they are counted, so that bots just added help to make the room
    // full: with four seats and three bots, the first person completes it.
    FillSeats();
    const int people = People();
    // Bots alone do not start a match, even on every seat. The --start-after clock is cleared too,
    // and begins again with the next person.
    if (people == 0) {
        m_firstJoinAt = -1;
        return;
    }
    if (m_firstJoinAt < 0) m_firstJoinAt = Time::time();
    const bool full = ComputerBomberMgr::SeatedPlayers() >= ComputerBomberMgr::MAX_SEATS;
    // A delay takes no notice of free seats; with 0, the match starts in the frame in which the
    // first person is counted.
    if (m_options.startAfter < 0 ? full : Time::time() - m_firstJoinAt >= m_options.startAfter) StartMatch();
}

// The broadcast stops first, so that the room is not offered while its match runs; OpenRoom starts
// it again. The flags set at the end make Update wait for the server to reach PLAYING, and
// m_startedAt limits that wait.
void DedicatedHost::StartMatch() {
    LanDiscovery::active()->StopBroadcast();
    std::string players;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo()) {
        STeamInfo team;
        if (!SPlayerInfoMgr::Instance().GetTeamInfo(player.guidPlayer, team) || team.team == TEAM::NONE)
            continue;
        players +=
            fmt::format("{0}{1} ({2})", players.empty() ? "" : ", ", player.userName, EnumName(team.team));
    }
    Announce(fmt::format("start on {0} in {1}: {2}", MapName(), EnumName(m_options.mode), players));
    Game::Instance()->StartGame(m_options.mode, m_options.stageMap, m_options.stage, m_options.customMap);
    m_playing = true;
    m_begun = false;
    m_startedAt = Time::time();
}

// Reads the scores before the server leaves the match, since ExitGame follows only when the pause
// set here is over. Until then m_options still names the map just played.
void DedicatedHost::EndMatch() {
    m_playing = false;
    const GameServer* server = GameServer::Instance();
    std::string scores;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo()) {
        STeamInfo team;
        // Players without a team, the watching host among them, get no entry.
        if (!SPlayerInfoMgr::Instance().GetTeamInfo(player.guidPlayer, team) || team.team == TEAM::NONE)
            continue;
        scores += fmt::format("; {0} ({1}) score {2} kills {3} lives {4}", player.userName,
                              EnumName(team.team), server->GetScore(player.guidPlayer),
                              server->GetKill(player.guidPlayer), server->GetLife(player.guidPlayer));
    }
    const TEAM winner = server->winningTeam();
    Announce(fmt::format("end: {0}{1}",
                         winner == TEAM::NONE ? std::string("no team won") : EnumName(winner) + " won",
                         scores));
    m_reopenAt = Time::time() + kReopenSeconds;
}

// The rotation: the stages in turn, or the custom maps in the order of the list.
void DedicatedHost::NextMap() {
    MapDataMgr& maps = MapDataMgr::Instance();
    if (m_options.stageMap) {
        for (int step = 1; step <= AppConst::MAX_STAGE; ++step) {
            // Stages count from 1, so the wrap is done from 0: after stage 35 of 35, (35 - 1 + 1)
            // % 35 + 1 gives 1. The last step comes back to the present stage, which therefore
            // stays if no other can be read.
            const int stage = (m_options.stage - 1 + step) % AppConst::MAX_STAGE + 1;
            if (maps.GetStageMapData(stage)) {
                m_options.stage = stage;
                return;
            }
        }
        return;
    }
    // Searched again for each change of map, so that the rotation goes by the present list and not
    // by the one made in Open.
    maps.SearchAllCustomMap();
    const std::vector<std::string>& list = maps.GetAllCustomMap();
    const auto at = std::find(list.begin(), list.end(), m_options.customMap);
    // Goes round the list once, from the entry after the current map back to that map, and passes
    // over those that cannot be played. An empty list skips the loop, so the modulo never divides
    // by zero and the map stays as it is.
    for (size_t step = 1; step <= list.size(); ++step) {
        const size_t from = at == list.end() ? 0 : static_cast<size_t>(at - list.begin());
        const std::string& name = list[(from + step) % list.size()];
        if (maps.LoadPlayableCustomMap(name)) {
            m_options.customMap = name;
            return;
        }
    }
}

// Keeps the name beside the identifier, because OnPlayerLeave finds the name to print by
// identifier. The host's own player is left out here and so gets no leave line either.
void DedicatedHost::OnPlayerEnter(const MsgPlayerInfo& msg) {
    if (msg.guid == GlobalData::HeroId) return;
    m_names.emplace_back(msg.guid, msg.userName);
    Announce("join " + msg.userName);
}

void DedicatedHost::OnPlayerLeave(const MsgRoleGuid& msg) {
    const auto it =
        std::find_if(m_names.begin(), m_names.end(), [&](const auto& n) { return n.first == msg.guid; });
    // Somebody who was never listed leaves without a line.
    if (it == m_names.end()) return;
    Announce("leave " + it->second);
    m_names.erase(it);
}

BG_REGISTER_COMPONENT(DedicatedHost, Component)

}  // namespace bg
