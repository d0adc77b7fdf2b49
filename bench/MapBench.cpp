// Map costs: reading a stage file, reading maps far larger than any real one (the reader must stay
// linear in the entries), showing a stage in the map view, and the blocked-cell query that movement,
// path finding and behaviours ask many times a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/platform/Platform.h"
#include "map/MapDataMgr.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

void InitAssets() {
    PlatformOptions options;
    options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    options.dataDir = (std::filesystem::temp_directory_path() / "blastgrid-bench").string();
    Platform::Init(options);
}

void BM_ParseStage(benchmark::State& state) {
    InitAssets();
    const std::string text = *Resources::LoadText("MapData/MapData_1");
    for (auto _ : state) {
        auto map = MapData::FromJson(text);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStage);

void BM_LoadStageFile(benchmark::State& state) {
    InitAssets();
    for (auto _ : state) {
        auto map = MapDataMgr::Instance().LoadMapData("MapData_1", true);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_LoadStageFile);

// A map whose block layer holds `entries` cells, row by row on a 1000-cell-wide grid.
std::string MapWithEntries(int64_t entries) {
    MapData map;
    map.mapSize = {1000, static_cast<float>(entries / 1000 + 1)};
    for (int64_t i = 0; i < entries; ++i)
        map.AddBlockItem({static_cast<float>(i % 1000), static_cast<float>(i / 1000)}, MAP_ITEM::WALL);
    return map.ToJson();
}

void BM_ReadMapEntries(benchmark::State& state) {
    const std::string text = MapWithEntries(state.range(0));
    for (auto _ : state) {
        auto map = MapData::FromJson(text);
        if (!map || static_cast<int64_t>(map->dictBlock.size()) != state.range(0))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(map);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadMapEntries)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A map view showing stage 1.
struct StageView {
    StageView() : engine(std::make_unique<ManualClock>()) {
        InitAssets();
        layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        layer->LoadMap(MapDataMgr::Instance().GetStageMapData(1));
    }
    Engine engine;
    MapLayer* layer;
};

void BM_ShowStage(benchmark::State& state) {
    StageView view;
    auto stage = MapDataMgr::Instance().GetStageMapData(1);
    for (auto _ : state) {
        view.layer->LoadMap(stage);
        view.engine.Step(1.0 / 60);  // the replaced objects go at the end of the frame
    }
}
BENCHMARK(BM_ShowStage)->Unit(benchmark::kMillisecond);

void BM_IsGridBlocked(benchmark::State& state) {
    StageView view;
    view.layer->SetBombQuery([](const Vector2&) { return false; });
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            view.layer->IsGridBlocked(Vector2(static_cast<float>(x), static_cast<float>(y)), 0));
        // Every cell of the map and a ring outside it, in reading order.
        if (++x > 31) {
            x = -1;
            if (++y > 19) y = -1;
        }
    }
}
BENCHMARK(BM_IsGridBlocked);

}  // namespace
}  // namespace bg
