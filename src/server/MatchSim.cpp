#include "server/MatchSim.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "move/MapUtility.h"
#include "net/ClientGameMessage.h"
#include "net/ClientMessage.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/BomberMan.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kArrive = 0.08f;       // close enough to a cell's centre to count as on it
constexpr double kBlastWait = 3.8;     // fuse plus fire, with a margin
constexpr double kStuckSeconds = 2.0;  // no progress for this long: plan again

using Cell = std::pair<int, int>;
const std::array<Cell, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

Vector2 ToVec(Cell c) {
    return {static_cast<float>(c.first), static_cast<float>(c.second)};
}
Cell ToCell(const Vector2& v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

// A fresh folder for the match's saved data, removed at the end.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) m_path = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Plays like a cautious beginner: walks to the nearest wall or enemy, lays a bomb beside it, walks
// out of the bomb's lines and waits for the blast.
class Autopilot {
public:
    void Frame(MapLayer& map, double now) {
        BomberMan* hero = RoleMgr::Instance().GetRole<BomberMan>(GlobalData::HeroId);
        if (!hero || !hero->isAlive()) {
            m_state = State::Seek;
            m_path.clear();
            m_moving = false;
            return;
        }
        const Cell here = ToCell(hero->posGrid());
        if (m_state == State::Wait) {
            if (now < m_waitUntil) return;
            m_bombs.clear();
            m_state = State::Seek;
        }
        if (m_path.empty()) {
            if (m_state == State::Flee) {
                m_state = State::Wait;
                m_waitUntil = now + kBlastWait;
                Stop(*hero);
                return;
            }
            if (m_state == State::Arrived) {
                LayAndFlee(map, *hero, here, now);
                return;
            }
            PlanSeek(map, *hero, here);
            m_progressAt = now;
            if (m_path.empty()) {
                Stop(*hero);
                return;
            }
        }
        Walk(map, *hero, now);
    }

private:
    enum class State { Seek, Arrived, Flee, Wait };

    bool Passable(const MapLayer& map, Cell c, Cell from) const {
        if (c == from) return true;
        return !map.IsGridBlocked(ToVec(c));
    }

    // Cells by distance from start, with the parent of each for the way back.
    std::map<Cell, Cell> Reach(const MapLayer& map, Cell start, std::vector<Cell>& order) const {
        std::map<Cell, Cell> parent{{start, start}};
        std::deque<Cell> open{start};
        std::array<Cell, 4> steps = kSteps;
        // The seed decides the tie-breaks between equally near cells.
        for (size_t i = steps.size() - 1; i > 0; --i)
            std::swap(steps[i], steps[static_cast<size_t>(Random::Int(0, static_cast<int>(i)))]);
        while (!open.empty()) {
            const Cell c = open.front();
            open.pop_front();
            order.push_back(c);
            for (Cell s : steps) {
                const Cell n{c.first + s.first, c.second + s.second};
                if (parent.contains(n) || !Passable(map, n, start)) continue;
                parent[n] = c;
                open.push_back(n);
            }
        }
        return parent;
    }

    static std::vector<Cell> PathTo(const std::map<Cell, Cell>& parent, Cell start, Cell goal) {
        std::vector<Cell> path;
        for (Cell c = goal; c != start; c = parent.at(c))
            path.insert(path.begin(), c);
        return path;
    }

    std::set<Cell> BlastCells(const MapLayer& map) const {
        std::set<Cell> cells;
        for (const auto& [bomb, len] : m_bombs) {
            cells.insert(bomb);
            for (Cell s : kSteps)
                for (int k = 1; k <= len; ++k) {
                    const Cell c{bomb.first + s.first * k, bomb.second + s.second * k};
                    if (map.HasBlockItem(ToVec(c))) break;  // walls and stones stop the fire
                    cells.insert(c);
                }
        }
        return cells;
    }

    static bool NextToTarget(const MapLayer& map, Cell c, const std::set<Cell>& enemies) {
        for (Cell s : kSteps) {
            const Cell n{c.first + s.first, c.second + s.second};
            if (map.HasWall(ToVec(n)) || enemies.contains(n)) return true;
        }
        return enemies.contains(c);
    }

    void PlanSeek(const MapLayer& map, BomberMan& hero, Cell here) {
        std::set<Cell> enemies;
        for (Role* role : RoleMgr::Instance().GetTeamRoleEnumrator(TEAM::NEUTRAL))
            if (role->isAlive() && !role->isDeathless()) enemies.insert(ToCell(role->posGrid()));
        std::vector<Cell> order;
        const auto parent = Reach(map, here, order);
        const int len = hero.GetBombLen();
        for (Cell c : order) {
            if (!NextToTarget(map, c, enemies)) continue;
            // Only where a way out of the bomb's lines exists.
            m_bombs = {{c, len}};
            const std::set<Cell> blast = BlastCells(map);
            m_bombs.clear();
            bool escape = false;
            for (Cell e : order)
                escape = escape || !blast.contains(e);
            if (!escape) continue;
            m_path = PathTo(parent, here, c);
            m_state = State::Arrived;
            return;
        }
        // Nothing to blow up within reach: wander.
        if (order.size() > 1) {
            m_path = PathTo(parent, here,
                            order[static_cast<size_t>(Random::Int(1, static_cast<int>(order.size()) - 1))]);
            m_state = State::Seek;
        }
    }

    void LayAndFlee(const MapLayer& map, BomberMan& hero, Cell here, double now) {
        if (!hero.CanSetBomb()) {
            m_state = State::Seek;
            return;
        }
        hero.SetBomb();
        m_bombs.emplace_back(here, hero.GetBombLen());
        const std::set<Cell> blast = BlastCells(map);
        std::vector<Cell> order;
        const auto parent = Reach(map, here, order);
        for (Cell c : order)
            if (!blast.contains(c)) {
                m_path = PathTo(parent, here, c);
                break;
            }
        m_state = State::Flee;
        m_progressAt = now;
        if (m_path.empty()) {  // boxed in: wait it out
            m_state = State::Wait;
            m_waitUntil = now + kBlastWait;
        }
    }

    void Walk(const MapLayer& map, BomberMan& hero, double now) {
        const Vector3 pos = hero.transform().position();
        const Vector3 goal = MapUtility::Grid2World(ToVec(m_path.front()));
        const float dx = goal.x - pos.x;
        const float dz = goal.z - pos.z;
        const float dist = std::sqrt(dx * dx + dz * dz);
        if (dist < kArrive) {
            m_path.erase(m_path.begin());
            m_progressAt = now;
            if (m_path.empty()) Stop(hero);
            return;
        }
        if (now - m_progressAt > kStuckSeconds || map.IsGridBlocked(ToVec(m_path.front()))) {
            // Blocked or wedged: plan afresh, fleeing first if a bomb of ours is down.
            m_path.clear();
            Stop(hero);
            if (m_state != State::Flee)
                m_state = State::Seek;
            else {
                m_state = State::Wait;
                m_waitUntil = now + kBlastWait;
            }
            return;
        }
        const Vector2 dir{dx / dist, dz / dist};
        // One intent per change of heading keeps the host's inbox small.
        if (!m_moving || std::fabs(dir.x - m_dir.x) > 0.2f || std::fabs(dir.y - m_dir.y) > 0.2f) {
            hero.Move(dir);
            m_dir = dir;
            m_moving = true;
        }
    }

    void Stop(BomberMan& hero) {
        if (m_moving) hero.StopMove();
        m_moving = false;
    }

    State m_state = State::Seek;
    std::vector<Cell> m_path;
    std::vector<std::pair<Cell, int>> m_bombs;
    double m_waitUntil = 0;
    double m_progressAt = 0;
    bool m_moving = false;
    Vector2 m_dir{0, 0};
};

std::optional<double> ParseNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string MatchSimResult::ToJson() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  R"({"outcome":"%s","seconds":%.3f,"score":%d,"kills":%d,"lives":%d,)"
                  R"("enemiesLeft":%d,"frames":%ld,"wallMs":%.1f})",
                  outcome.c_str(), seconds, score, kills, lives, enemiesLeft, frames, wallMs);
    return line;
}

MatchSimResult RunMatchSim(const MatchSimOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    MatchSimResult result;
    Random::Seed(options.seed);
    ScratchDir dataDir;
    PlatformOptions platform;
    platform.dataDir = dataDir.path();
    platform.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    platform.language = "en";
    Platform::Init(platform);
    Resources::ClearCache();
    {
        auto engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
        Time::setMaximumDeltaTime(1.0f);  // the engine's own setting: made after it
        MapLayer* map = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        GlobalData::gameMode = options.mode;

        NetworkMgr& network = NetworkMgr::Instance();
        network.server().SetListenAddress("127.0.0.1");
        // A port of this process's own, so parallel runs do not collide.
        const int base = 40000 + static_cast<int>(getpid() % 20000);
        bool listening = false;
        for (int port = base; !listening && port < base + 200; ++port)
            listening = network.server().Listen(port);
        if (listening && network.StartupLocalClient()) {
            GameServer* server = GameServer::Instance();
            server->OnStartServer();
            NetClient& client = *network.client();
            ClientMessage::Instance().RegisterMessage(client);
            ClientGameMessage::Instance().RegisterMessage(client);
            std::optional<MsgGameOver::OVER_TYPE> over;
            // The client's own handling, plus a note of how the match ended.
            client.RegisterHandler(MsgDefine::GameOver, [&over](NetMessage& netMsg) {
                const auto msg = netMsg.ReadMessage<MsgGameOver>();
                GlobalData::isWin = msg.overType == MsgGameOver::OVER_TYPE::WIN;
                Game::Instance()->OnGameOver(msg);
                over = msg.overType;
            });
            engine->Step(kFrame);  // the client announces itself as the host player
            engine->Step(kFrame);
            // The hero plays as the plain bomber, chosen the way a player's lobby choice travels.
            STeamInfo team;
            team.guid = GlobalData::HeroId;
            team.team = TEAM::TEAM1;
            SPlayerInfoMgr::Instance().GetTeamInfo(GlobalData::HeroId, team);
            team.roleType = ROLE_TYPE::Bomber_Normal;
            client.Send(MsgDefine::UpdateTeamInfo, TeamInfoUtility::ToMsg(team));
            engine->Step(kFrame);
            engine->Step(kFrame);
            MsgStartGame start;
            start.bStageMap = true;
            start.nStage = options.stage;
            start.gameMode = options.mode;
            client.Send(MsgDefine::StartGameAtOnce, start);

            Autopilot pilot;
            const long limit = std::lround(options.seconds / kFrame);
            for (long frame = 0; frame < limit && !over; ++frame) {
                engine->Step(kFrame);
                ++result.frames;
                pilot.Frame(*map, static_cast<double>(result.frames) * kFrame);
            }
            result.started = GameServer::curtMapData != nullptr;
            if (over) result.outcome = std::string(EnumName(*over));
            const std::string& hero = GlobalData::HeroId;
            result.score = server->GetScore(hero);
            result.kills = server->GetKill(hero);
            result.lives = server->GetLife(hero);
            result.enemiesLeft = RoleMgr::Instance().GetTeamCanDieRoleCount(TEAM::NEUTRAL);
        }
        result.seconds = static_cast<double>(result.frames) * kFrame;
        network.StopClient();
        network.StopServer();
        SPlayerInfoMgr::Instance().ClearAll();
        GameServer::curtMapData.reset();
        AttackMgr::Reset();
    }
    result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

int RunSimCommand(const std::vector<std::string>& args) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr,
                     "blastgrid-tool sim: %s\nusage: blastgrid-tool sim --stage N [--mode STAGE|ENDLESS] "
                     "[--seconds S] [--seed K]\n",
                     why.c_str());
        return 2;
    };
    MatchSimOptions options;
    bool haveStage = false;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return fail("missing value after " + flag);
        const std::string& value = args[i + 1];
        const std::optional<double> number = ParseNumber(value);
        if (flag == "--stage") {
            if (!number || *number < 1 || *number != std::floor(*number) || *number > 1000)
                return fail("--stage needs a whole number of 1 or more, not \"" + value + "\"");
            options.stage = static_cast<int>(*number);
            haveStage = true;
        } else if (flag == "--mode") {
            const auto mode = EnumParse<GAME_MODE>(value);
            if (!mode || *mode == GAME_MODE::VERSUS)
                return fail("--mode is STAGE or ENDLESS, not \"" + value + "\"");
            options.mode = *mode;
        } else if (flag == "--seconds") {
            if (!number || *number <= 0 || *number > 24 * 3600)
                return fail("--seconds needs a positive number, not \"" + value + "\"");
            options.seconds = *number;
        } else if (flag == "--seed") {
            if (!number || *number < 0 || *number != std::floor(*number) || *number > 9.0e15)
                return fail("--seed needs a whole number of 0 or more, not \"" + value + "\"");
            options.seed = static_cast<std::uint64_t>(*number);
        } else {
            return fail("unknown argument \"" + flag + "\"");
        }
    }
    if (!haveStage) return fail("--stage is required");
    const MatchSimResult result = RunMatchSim(options);
    if (!result.started) {
        std::fprintf(stderr, "blastgrid-tool sim: stage %d could not be started\n", options.stage);
        return 2;
    }
    std::printf("%s\n", result.ToJson().c_str());
    return 0;
}

}  // namespace bg
