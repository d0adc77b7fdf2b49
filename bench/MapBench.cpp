// Map costs: reading a stage file, showing it in the map view, and the blocked-cell query that
// movement, path finding and behaviours ask many times a frame.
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
