// One host frame: the match loop and its own client's world, with the transport between them, for
// 100, 400 and 1,600 enemies on maps of the same density (100 on a stage-sized map, each larger one
// twice as wide and high) with the usual grid of stones. The host announces the enemies and
// switches their behaviours on, so every frame has walking, path planning, bombs and the relay of
// their intents through the host. A 60-frames-per-second frame has 16.7 ms.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "net/ConnectMgr.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"
#include "server/AttackMgr.h"
#include "server/GameServer.h"
#include "server/NetworkSetup.h"
#include "server/ServerMessage.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

constexpr int kBaseRoles = 100;
constexpr double kFrame = 1.0 / 60;
constexpr int kPort = 47990;

// Balloons, beasts and plain bombers on the open cells between the stones: 100 roles on 135 such
// cells of a 31 x 19 map, and the map scaled with the count.
std::shared_ptr<MapData> Arena(int roles) {
    const int scale = static_cast<int>(std::lround(std::sqrt(roles / static_cast<double>(kBaseRoles))));
    const int width = 30 * scale + 1, height = 18 * scale + 1;
    auto map = std::make_shared<MapData>();
    map->mapSize = {static_cast<float>(width), static_cast<float>(height)};
    const ROLE_TYPE kinds[] = {ROLE_TYPE::Balloon, ROLE_TYPE::Tiger, ROLE_TYPE::Bomber_Normal};
    int n = 0;
    for (int y = 1; y < height - 1 && n < roles; y += 2)
        for (int x = 1; x < width - 1 && n < roles; x += 2, ++n)
            map->AddRole({fmt::format("r{}", n),
                          {static_cast<float>(x), static_cast<float>(y)},
                          kinds[n % 3],
                          0,
                          0,
                          0});
    for (int y = 2; y < height - 1; y += 2)
        for (int x = 2; x < width - 1; x += 2)
            map->AddBlockItem({static_cast<float>(x), static_cast<float>(y)}, MAP_ITEM::STONE);
    return map;
}

void BM_HostFrame(benchmark::State& state) {
    const int roles = static_cast<int>(state.range(0));
    PlatformOptions options;
    options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    options.dataDir = (std::filesystem::temp_directory_path() / "blastgrid-bench").string();
    Platform::Init(options);
    Random::Seed(1);
    Engine engine(std::make_unique<ManualClock>());
    Time::setMaximumDeltaTime(1.0f);
    RoleMgr::Instance().ClearAllRole();
    auto* layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    Game::Instance();  // the client's controller: roles are made under it

    // ENDLESS with the host player registered but without a role of its own: nothing ends the match.
    GlobalData::gameMode = GAME_MODE::ENDLESS;
    InstallGameHooks();
    InstallGameNetworking();
    NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
    NetworkMgr::Instance().setServerPort(kPort);
    if (!ConnectMgr::Instance().CreateHost()) {
        state.SkipWithError("no host");
        return;
    }
    engine.Step(kFrame);
    engine.Step(kFrame);

    GameServer::curtMapData = Arena(roles);
    const MapData& map = *GameServer::curtMapData;
    layer->OnInitCustomMap(map.mapSize, map.groundType);
    for (const auto& [cell, item] : map.dictBlock)
        layer->CreateMapItem(cell, item);
    for (const auto& [guid, roleData] : map.dictRole)
        ServerMessage::CreateEnemy(roleData);
    engine.Step(kFrame);
    GameServer* server = GameServer::Instance();
    NetworkMgr::Instance().server().SendToAll(MsgDefine::StartRoleBehaviour, MsgNone{});
    server->StartGame();
    server->GenerateServerRole();
    if (RoleMgr::Instance().AllRole().size() < static_cast<size_t>(roles)) {
        state.SkipWithError("the client did not make every enemy");
        return;
    }
    for (int warmUp = 0; warmUp < 60; ++warmUp)
        engine.Step(kFrame);

    for (auto _ : state)
        engine.Step(kFrame);

    int moving = 0;
    for (Role* role : RoleMgr::Instance().AllRole())
        moving += role->isMoving() ? 1 : 0;
    state.counters["roles"] = static_cast<double>(RoleMgr::Instance().AllRole().size());
    state.counters["moving"] = moving;
    if (server->gameState() != GAME_STATE::PLAYING) state.SkipWithError("the match ended");
    ConnectMgr::Instance().StopConnect();
    GameServer::curtMapData.reset();
    AttackMgr::Reset();
    RoleMgr::Instance().ClearAllRole();
}
// The same ten seconds of play at every size, so that each has had as many bombs go off.
BENCHMARK(BM_HostFrame)->Arg(100)->Arg(400)->Arg(1600)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
