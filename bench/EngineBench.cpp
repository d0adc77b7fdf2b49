// Engine costs that every later subsystem pays: making objects from templates, a frame over many
// components, and preference saves.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"

namespace bg {

// Measures three engine costs: building and destroying a small object tree from a parsed template,
// stepping a frame over many such trees, and saving preferences. The two template benchmarks share
// one JSON text whose three objects each carry a BenchMover, a component with just enough work in
// Update to make a frame measurable. Both create an Engine on a ManualClock before they
// instantiate anything. The preference benchmarks go through the static Prefs store instead, in a
// temporary directory named after the process, which they remove at the end.
class BenchMover : public Component {
    BG_COMPONENT(BenchMover)
protected:
    void Update() override {
        transform().setLocalPosition(transform().localPosition() + m_vVelocity * 0.016f);
    }

private:
    float m_fSpeed = 1;
    int m_nHp = 1;
    Vector3 m_vVelocity{1, 0, 0};
};
// The field names registered here are the keys that kRoleTemplate uses, so renaming a field means
// changing the JSON too.
BG_REGISTER_COMPONENT(BenchMover, Component, BG_FIELD(m_fSpeed), BG_FIELD(m_nHp), BG_FIELD(m_vVelocity))

namespace {

// The root sets all three fields, while Body and Head leave theirs at the defaults. The three
// movers per instance are the 3 in BM_FrameWithComponents' item count.
constexpr const char* kRoleTemplate = R"({
  "name": "Role", "position": [1, 0, 1],
  "components": [{ "type": "BenchMover", "m_fSpeed": 2.5, "m_nHp": 3, "m_vVelocity": [0, 0, 1] }],
  "children": [
    { "name": "Body", "components": [{ "type": "BenchMover" }] },
    { "name": "Head", "position": [0, 1, 0], "components": [{ "type": "BenchMover" }] }
  ]
})";

void BM_InstantiateTemplate(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    auto tmpl = Template::Parse(kRoleTemplate, "bench");
    for (auto _ : state) {
        SceneObject* go = Instantiate(*tmpl);
        benchmark::DoNotOptimize(go);
        // No frame is stepped in this loop, so the object is destroyed at once; otherwise the
        // scene would grow with every iteration.
        engine.DestroyImmediate(go);
    }
}
BENCHMARK(BM_InstantiateTemplate);

void BM_FrameWithComponents(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    auto tmpl = Template::Parse(kRoleTemplate, "bench");
    for (int i = 0; i < state.range(0); ++i)
        Instantiate(*tmpl);
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    // Items are component updates: with the argument 1000, each frame counts 3000.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_FrameWithComponents)->Arg(100)->Arg(1000);

void BM_PrefsSaveAndLoad(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("blastgrid-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    Prefs::Load(dir.string());
    // Two keys per index, so 400 keys are set before the timed save and reload.
    for (int i = 0; i < 200; ++i) {
        Prefs::SetInt(fmt::format("Stage_{}_Score", i), i * 10);
        Prefs::SetString(fmt::format("Name_{}", i), "player");
    }
    for (auto _ : state) {
        Prefs::Save();
        Prefs::Load(dir.string());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveAndLoad);

// Saving must stay linear in the number of keys, far beyond the dozen a real game keeps.
void BM_PrefsSaveKeys(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("blastgrid-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    Prefs::Load(dir.string());
    // Empties the store first, so that it holds exactly as many keys as the argument that the
    // complexity fit is given.
    Prefs::DeleteAll();
    // Padding to six digits keeps every key equally long (Key_000042, Key_099999), so key length
    // does not distort the fit.
    for (int64_t i = 0; i < state.range(0); ++i)
        Prefs::SetInt(fmt::format("Key_{:06}", i), static_cast<int>(i));
    for (auto _ : state)
        if (!Prefs::Save()) state.SkipWithError("save failed");
    state.SetComplexityN(state.range(0));
    Prefs::DeleteAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSaveKeys)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace bg
