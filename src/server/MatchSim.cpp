#include "server/MatchSim.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ai/rolebehavior/Autopilot.h"
#include "engine/Clock.h"
#include "engine/DeviceScope.h"
#include "engine/Engine.h"
#include "engine/Enum.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "net/ConnectMgr.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "server/GameServer.h"
#include "server/NetworkSetup.h"
#include "server/SPlayerInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

constexpr double kFrame = 1.0 / 60.0;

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

// The game's own host with no socket: nobody can join a simulated match, and parallel runs share
// no port.
bool CreateHost() {
    InstallGameNetworking();
    NetworkMgr::Instance().setLocalOnly(true);
    return ConnectMgr::Instance().CreateHost();
}

}  // namespace

std::string MatchSimResult::ToJson() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  R"({"outcome":"%s","seconds":%.3f,"score":%d,"kills":%d,"lives":%d,)"
                  R"("enemiesLeft":%d,"frames":%ld,"wallMs":%.0f})",
                  outcome.c_str(), seconds, score, kills, lives, enemiesLeft, frames, wallMs);
    std::string json = line;
    if (versus) json.insert(json.size() - 1, R"(,"winningTeam":")" + EnumName(winningTeam) + "\"");
    return json;
}

MatchSimResult RunMatchSim(const MatchSimOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    MatchSimResult result;
    // The match is a device of its own: it finds the process as a fresh one finds it, and leaves it
    // so for the next match.
    DeviceScope device;
    Random::Seed(options.seed);
    GlobalData::drawn = false;
    ScratchDir dataDir;
    PlatformOptions platform;
    platform.dataDir = dataDir.path();
    platform.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    platform.language = "en";
    Platform::Init(platform);
    {
        auto engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
        Time::setMaximumDeltaTime(1.0f);  // the engine's own setting: made after it
        SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        GlobalData::gameMode = options.mode;
        if (CreateHost()) {
            NetClient& client = *NetworkMgr::Instance().client();
            std::optional<MsgGameOver::OVER_TYPE> over;
            // The client's own handling, plus a note of how the match ended.
            client.RegisterHandler(MsgDefine::GameOver, [&over](const MsgGameOver& msg) {
                GlobalData::isWin = msg.overType == MsgGameOver::OVER_TYPE::WIN;
                Game::Instance()->OnGameOver(msg);
                over = msg.overType;
            });
            engine->Step(kFrame);  // the client announces itself as the host player
            engine->Step(kFrame);
            const std::string hero = GlobalData::HeroId;
            const bool versus = options.mode == GAME_MODE::VERSUS;
            // The hero plays as the plain bomber, chosen the way a player's lobby choice travels; in
            // versus it watches its computer bombers, seated the way the room seats them.
            STeamInfo team;
            team.guid = hero;
            team.team = TEAM::TEAM1;
            SPlayerInfoMgr::Instance().GetTeamInfo(hero, team);
            team.roleType = ROLE_TYPE::Bomber_Normal;
            if (versus) team.team = TEAM::NONE;
            client.Send(MsgDefine::UpdateTeamInfo, TeamInfoUtility::ToMsg(team));
            engine->Step(kFrame);
            if (versus)
                for (size_t i = 0; i < options.bots.size(); ++i) {
                    MsgAddComputerBomber add;
                    add.team = TeamInfoUtility::Value2Team(static_cast<int>(i));
                    add.level = static_cast<int32_t>(options.bots[i]);
                    client.Send(MsgDefine::AddComputerBomber, add);
                }
            engine->Step(kFrame);
            MsgStartGame start;
            start.bStageMap = true;
            start.nStage = options.stage;
            start.gameMode = options.mode;
            client.Send(MsgDefine::StartGameAtOnce, start);
            // Stepped here after each whole frame, once its removals have taken effect, with the
            // frame count as the clock, so that a line depends on the options alone and compares
            // with the lines of earlier runs.
            Autopilot* pilot = nullptr;
            if (!versus) {
                pilot = SceneObject::Create("Autopilot")->AddComponent<Autopilot>();
                pilot->Steer(hero, {TEAM::NEUTRAL});
                pilot->setEnabled(false);
            }

            const long limit = std::lround(options.seconds / kFrame);
            for (long frame = 0; frame < limit && !over; ++frame) {
                engine->Step(kFrame);
                ++result.frames;
                if (pilot) pilot->Think(static_cast<double>(result.frames) * kFrame);
            }
            GameServer* server = GameServer::Instance();
            result.started = GameServer::curtMapData != nullptr;
            if (over) result.outcome = std::string(EnumName(*over));
            std::vector<std::string> scored{hero};
            if (versus) {
                result.versus = true;
                result.winningTeam = server->winningTeam();
                result.outcome = over && result.winningTeam != TEAM::NONE ? "WIN" : "NONE";
                scored.clear();
                if (result.winningTeam != TEAM::NONE)
                    for (const STeamInfo& player :
                         SPlayerInfoMgr::Instance().GetTeamPlayerInfoList(result.winningTeam))
                        scored.push_back(player.guid);
            }
            for (const std::string& guid : scored) {
                result.score += server->GetScore(guid);
                result.kills += server->GetKill(guid);
                result.lives += server->GetLife(guid);
            }
            result.enemiesLeft = RoleMgr::Instance().GetTeamCanDieRoleCount(TEAM::NEUTRAL);
        }
        result.seconds = static_cast<double>(result.frames) * kFrame;
        ConnectMgr::Instance().StopConnect();
    }
    result.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace bg
