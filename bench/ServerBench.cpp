// One host frame: the match loop and its own client's world, with the transport between them, for
// 100 enemies on a stage-sized map with the usual grid of stones. The host announces the enemies
// and switches their behaviours on, so every frame has walking, path planning, bombs and the relay
// of their intents through the host. A 60-frames-per-second frame has 16.7 ms.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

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

constexpr int kWidth = 31, kHeight = 19, kRoles = 100;
constexpr double kFrame = 1.0 / 60;
constexpr int kPort = 47990;

// Balloons, beasts and plain bombers on the open cells between the stones.
std::shared_ptr<MapData> Arena() {
    auto map = std::make_shared<MapData>();
    map->mapSize = {kWidth, kHeight};
    const ROLE_TYPE kinds[] = {ROLE_TYPE::Balloon, ROLE_TYPE::Tiger, ROLE_TYPE::Bomber_Normal};
    int n = 0;
    for (int y = 1; y < kHeight - 1 && n < kRoles; y += 2)
        for (int x = 1; x < kWidth - 1 && n < kRoles; x += 2, ++n)
            map->AddRole({fmt::format("r{}", n),
                          {static_cast<float>(x), static_cast<float>(y)},
                          kinds[n % 3],
                          0,
                          0,
                          0});
    for (int y = 2; y < kHeight - 1; y += 2)
        for (int x = 2; x < kWidth - 1; x += 2)
            map->AddBlockItem({static_cast<float>(x), static_cast<float>(y)}, MAP_ITEM::STONE);
    return map;
}

void BM_HostFrame100Roles(benchmark::State& state) {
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

    GameServer::curtMapData = Arena();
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
    if (RoleMgr::Instance().AllRole().size() < kRoles) {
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
BENCHMARK(BM_HostFrame100Roles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
