// Drawing stage 1 (31 x 19 ground, its stones and walls) at 1280 x 720: frames per second on the
// machine's OpenGL (Mesa's software renderer under SDL's offscreen driver when there is no display),
// and the renderer's own CPU cost per frame with a backend that draws nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/GLBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "world/StageViewer.h"

namespace bg {
namespace {

// Takes the draws and drops them: what is left is the renderer's collecting, culling and batching.
class DiscardBackend final : public RenderBackend {
public:
    bool drawsAnything() const override { return true; }
    void BeginPass(const PassInfo&) override {}
    void SetInstances(std::span<const InstanceData>) override {}
    void Draw(const DrawState&, uint32_t, uint32_t) override {}
    bool ReadScreen(int, int, std::span<uint8_t>) override { return false; }
    bool ReadTarget(const RenderTexture&, std::span<uint8_t>) override { return false; }
};

struct Stage1Scene {
    Stage1Scene() {
        Platform::Init({});
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
        ok = StageViewer::Show(1) != nullptr;
        engine->Step(1.0 / 60);
    }
    std::unique_ptr<Engine> engine;
    bool ok = false;
};

void SetCounters(benchmark::State& state, const Renderer& renderer) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.stats().drawCalls;
    state.counters["instances"] = renderer.stats().instances;
    state.counters["renderers"] = static_cast<double>(MeshRenderer::enabledRenderers().size());
}

void BM_DrawStage1_GL_1280x720(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", getenv("DISPLAY") ? "x11" : "offscreen", 0);
    Screen::SetSize(1280, 720);
    auto window = Window::Create({"bench", 1280, 720, false});
    std::unique_ptr<GLBackend> backend = window ? GLBackend::Create(window->isGles()) : nullptr;
    if (!backend) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Renderer renderer(std::move(backend));
    Stage1Scene scene;
    if (!scene.ok) {
        state.SkipWithError("stage 1 does not load");
        return;
    }
    uint8_t pixel[4];
    for (auto _ : state) {
        renderer.Render();
        window->SwapBuffers();
        // Reading a pixel waits for the frame to be finished, so each iteration is a whole frame.
        renderer.backend().ReadScreen(1, 1, pixel);
    }
    SetCounters(state, renderer);
}  // the renderer, made after the window, goes first: its GL objects need the context
BENCHMARK(BM_DrawStage1_GL_1280x720)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderCpu_Stage1(benchmark::State& state) {
    Screen::SetSize(1280, 720);
    Renderer renderer(std::make_unique<DiscardBackend>());
    Stage1Scene scene;
    if (!scene.ok) {
        state.SkipWithError("stage 1 does not load");
        return;
    }
    for (auto _ : state)
        renderer.Render();
    SetCounters(state, renderer);
}
BENCHMARK(BM_RenderCpu_Stage1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
