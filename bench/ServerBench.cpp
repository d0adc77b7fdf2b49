// One host frame, match loop and its own client's world, with 100 roles on a stage-sized map:
// half of them walking balloons (they publish their touch every frame), half bombers standing in
// fire that the loop tests for hits. A 60-frames-per-second frame has 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/platform/Platform.h"
#include "move/MapUtility.h"
#include "server/AttackMgr.h"
#include "server/GameServer.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

constexpr int kWidth = 31, kHeight = 19, kRoles = 100;
constexpr double kFrame = 1.0 / 60;

Role* Place(const Template& tmpl, int n) {
    SceneObject* go = Instantiate(tmpl);
    const Vector2 cell{static_cast<float>(1 + n % (kWidth - 2)), static_cast<float>(1 + n / (kWidth - 2))};
    go->transform().setPosition(MapUtility::Grid2World(cell));
    Role* role = go->GetComponent<Role>();
    role->setGuid("r" + std::to_string(n));
    role->setTeam(n % 2 ? TEAM::NEUTRAL : TEAM::TEAM2);
    RoleMgr::Instance().AddRole(role);
    return role;
}

void BM_HostFrame100Roles(benchmark::State& state) {
    PlatformOptions options;
    options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    options.dataDir = (std::filesystem::temp_directory_path() / "blastgrid-bench").string();
    Platform::Init(options);
    Engine engine(std::make_unique<ManualClock>());
    RoleMgr::Instance().ClearAllRole();
    auto* layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    layer->OnInitCustomMap({kWidth, kHeight}, GROUND_TYPE::TYPE1);
    auto balloon = Resources::LoadTemplate("Prefab/Balloon");
    auto bomber = Resources::LoadTemplate("Prefab/BomberNormal");
    if (!balloon || !bomber) {
        state.SkipWithError("role templates missing");
        return;
    }
    for (int n = 0; n < kRoles; ++n) {
        Role* role = Place(n % 2 ? *balloon : *bomber, n);
        if (n % 2) role->OnMove(DIR::RIGHT);
    }
    GlobalData::gameMode = GAME_MODE::ENDLESS;  // the clock never ends the match
    GameServer::curtMapData = std::make_shared<MapData>();
    GameServer* server = GameServer::Instance();
    server->StartGame();
    server->GenerateServerRole();
    for (auto _ : state) {
        for (int x = 1; x < kWidth - 1; ++x)
            AttackMgr::AddExplodePos({static_cast<float>(x), 1}, TEAM::NONE, "", DIR::UP);
        engine.Step(kFrame);
    }
    GameServer::curtMapData.reset();
    AttackMgr::Reset();
    RoleMgr::Instance().ClearAllRole();
}
BENCHMARK(BM_HostFrame100Roles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
