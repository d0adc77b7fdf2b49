// Blast costs: a bomb of length 25 going off in the middle of an open stage-sized map (the walk,
// its registry entries and its pooled flame pieces), and the attack registry's questions with 200
// fire entries, as the host's roles ask them every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/SceneObjectPool.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/platform/Platform.h"
#include "move/MapUtility.h"
#include "server/AttackMgr.h"
#include "world/AutoTakeBack.h"
#include "world/Bomb.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

constexpr int kWidth = 31, kHeight = 19;

void InitAssets() {
    PlatformOptions options;
    options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    options.dataDir = (std::filesystem::temp_directory_path() / "blastgrid-bench").string();
    Platform::Init(options);
}

struct OpenMap {
    OpenMap() : engine(std::make_unique<ManualClock>()) {
        InitAssets();
        layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        layer->OnInitCustomMap({kWidth, kHeight}, GROUND_TYPE::TYPE1);
    }
    Engine engine;
    MapLayer* layer;
};

// The flame pieces of the last blast back in the pool, as their timers would hand them back.
void TakeBackFlames() {
    for (AutoTakeBack* piece : Engine::Instance().FindObjectsOfType<AutoTakeBack>())
        SceneObjectPool::Instance()->TakeBackSceneObject(&piece->gameObject());
}

void BM_ExplodeLength25(benchmark::State& state) {
    RoleMgr::Instance().ClearAllRole();  // of an earlier run's engine
    OpenMap map;
    auto tmpl = Resources::LoadTemplate("Prefab/Bomb");
    SceneObject* go = Instantiate(*tmpl);
    go->transform().setPosition(MapUtility::Grid2World({kWidth / 2, kHeight / 2}));
    Bomb* bomb = go->GetComponent<Bomb>();
    bomb->setGuid("bomb");
    RoleMgr::Instance().AddRole(bomb);
    bomb->Explode(25, 25, 25, 25, true, TEAM::NONE, {});  // fills the pool once
    for (auto _ : state) {
        state.PauseTiming();
        TakeBackFlames();
        AttackMgr::Reset();
        state.ResumeTiming();
        bomb->Explode(25, 25, 25, 25, true, TEAM::NONE, {});
    }
}
BENCHMARK(BM_ExplodeLength25)->Unit(benchmark::kMicrosecond);

// 200 entries: four each on 50 cells along the map's rows, from two teams.
void Fill200() {
    AttackMgr::Reset();
    for (int i = 0; i < 50; ++i) {
        const Vector2 cell(static_cast<float>(i % kWidth), static_cast<float>(i / kWidth));
        for (int k = 0; k < 4; ++k)
            AttackMgr::AddExplodePos(cell, k % 2 ? TEAM::TEAM1 : TEAM::NEUTRAL, "owner" + std::to_string(k),
                                     DIR::UP);
    }
}

void BM_AttackQueries200(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    Fill200();
    int x = 0, y = 0;
    std::string attacker;
    for (auto _ : state) {
        // Every cell of the map in turn, burning or not, as each role asks about its own.
        const Vector2 cell(static_cast<float>(x), static_cast<float>(y));
        benchmark::DoNotOptimize(AttackMgr::IsEnemyExplodePos(cell, TEAM::TEAM1, attacker));
        benchmark::DoNotOptimize(AttackMgr::IsExplodePos(cell, attacker));
        benchmark::DoNotOptimize(AttackMgr::GetOthersExplodeInfo(cell, "owner0"));
        benchmark::DoNotOptimize(AttackMgr::IsExistExplode(cell, "owner3"));
        if (++x == kWidth) {
            x = 0;
            if (++y == kHeight) y = 0;
        }
    }
}
BENCHMARK(BM_AttackQueries200);

// The host's once-a-frame ageing while nothing has expired yet.
void BM_AgeFire200(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    Fill200();
    for (auto _ : state)
        AttackMgr::ProcessTimeoutAttackInfo();
}
BENCHMARK(BM_AgeFire200);

}  // namespace
}  // namespace bg
