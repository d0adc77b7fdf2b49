// Path search on a stage-sized map, the search every pursuing enemy asks for twice a second (and its
// worst case, a target that cannot be reached); and a frame of 60 wandering enemies (their
// behaviours with the movement they drive).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/findpath/AStarFindPath.h"
#include "ai/rolebehavior/ActionBase.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/platform/Platform.h"
#include "move/MapUtility.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

constexpr int kWidth = 31, kHeight = 19;

// The classic pillar pattern: a stone on every cell whose coordinates are both odd.
class PillarMap : public GridAStarMap {
public:
    PillarMap() : m_blocked(kWidth * kHeight) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                m_blocked[y * kWidth + x] = (x % 2 == 1 && y % 2 == 1);
    }
    void Block(int x, int y) { m_blocked[y * kWidth + x] = true; }
    bool IsGridBlocked(int32_t x, int32_t y) const override {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return true;
        return m_blocked[y * kWidth + x];
    }

private:
    std::vector<bool> m_blocked;
};

void BM_AStarCornerToCorner(benchmark::State& state) {
    PillarMap map;
    AStarFindPath search(&map);
    for (auto _ : state) {
        auto path = search.FindPath({0, 0}, {kWidth - 1, kHeight - 1});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_AStarCornerToCorner)->Unit(benchmark::kMicrosecond);

// The worst case: the far corner walled in, so the whole reachable map is expanded for nothing.
void BM_AStarEnclosedCorner(benchmark::State& state) {
    PillarMap map;
    map.Block(kWidth - 2, kHeight - 1);
    map.Block(kWidth - 1, kHeight - 2);
    AStarFindPath search(&map);
    for (auto _ : state) {
        auto path = search.FindPath({0, 0}, {kWidth - 1, kHeight - 1});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_AStarEnclosedCorner)->Unit(benchmark::kMicrosecond);

void BM_Behaviours60Enemies(benchmark::State& state) {
    RoleMgr::Instance().ClearAllRole();  // of an earlier run's engine
    Engine engine(std::make_unique<ManualClock>());
    PlatformOptions options;
    options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    options.dataDir = (std::filesystem::temp_directory_path() / "blastgrid-bench").string();
    Platform::Init(options);
    Random::Seed(1);
    auto* layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    layer->OnInitCustomMap({kWidth, kHeight}, GROUND_TYPE::TYPE1);
    for (int y = 1; y < kHeight; y += 2)
        for (int x = 1; x < kWidth; x += 2)
            layer->CreateMapItem({float(x), float(y)}, MAP_ITEM::STONE);
    const char* kinds[] = {"Prefab/Balloon", "Prefab/BomberNormal", "Prefab/Tiger", "Prefab/BomberExplode"};
    for (int i = 0; i < 60; ++i) {
        auto tmpl = Resources::LoadTemplate(kinds[i % 4]);
        if (!tmpl) return state.SkipWithError("no role template");
        SceneObject* go = Instantiate(*tmpl);
        const Vector2 cell(float((i % 15) * 2), float((i / 15) * 4 + 2));
        go->transform().setPosition(MapUtility::Grid2World(cell));
        Role* role = go->GetComponent<Role>();
        role->setGuid("enemy" + std::to_string(i));
        RoleMgr::Instance().AddRole(role);
        if (auto* behaviour = go->GetComponent<ActionBase>()) behaviour->setEnabled(true);
    }
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_Behaviours60Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
