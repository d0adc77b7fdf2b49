// The interface's processor cost per frame: collecting, laying out and batching a long scrolling list
// of rounded rows with labels (a store or map list), hit-testing it, and breaking text into lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace bg {
namespace {

// Stands in for the GPU and keeps two tallies with different lifetimes: count is overwritten by
// each upload, so it holds the size of the latest one, while draws grows over every frame since
// construction and has to be divided by the number of frames.
class CountingBackend final : public RenderBackend {
public:
    bool drawsAnything() const override { return true; }
    void BeginPass(const PassInfo&) override {}
    void SetInstances(std::span<const InstanceData> instances) override { count = instances.size(); }
    void Draw(const DrawState&, uint32_t, uint32_t) override { ++draws; }
    bool ReadScreen(int, int, std::span<uint8_t>) override { return false; }
    bool ReadTarget(const RenderTexture&, std::span<uint8_t>) override { return false; }
    size_t count = 0, draws = 0;
};

RectTransform* AddRect(Transform& parent, const std::string& name, Vector2 size) {
    auto* rt = SceneObject::Create(name, &parent)->AddComponent<RectTransform>();
    rt->setSizeDelta(size);
    return rt;
}

// A list of `rows` rows of 120 in a viewport of 900 x 800: each a rounded button with a label.
struct ListScene {
    // The screen size and the engine are set up before any canvas or scene object is made.
    explicit ListScene(int rows) {
        Platform::Init({});
        Screen::SetSize(1920, 1080);
        engine = std::make_unique<Engine>(std::make_unique<ManualClock>());
        Canvas* canvas = Canvas::Create("MainCanvas");
        RectTransform* view = AddRect(canvas->transform(), "View", {900, 800});
        view->gameObject().AddComponent<Image>()->setCornerRadius(24);
        view->gameObject().AddComponent<RectMask2D>();
        RectTransform* content = AddRect(view->transform(), "Content", {0, 0});
        // Both anchors lie on the top edge of the view and the pivot is at the content's top
        // centre, so the content spans the view's width and grows downwards as its height is
        // fitted.
        content->setAnchorMin({0, 1});
        content->setAnchorMax({1, 1});
        content->setPivot({0.5f, 1});
        auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
        // Rows repeat every 120 + 8 = 128 units, so 20 of them take 20 * 120 + 19 * 8 = 2552
        // against a viewport 800 high; at the top of the list about seven rows show, whether it
        // has 20 or 200.
        layout->setSpacing(8);
        layout->setFitContentHeight(true);
        for (int i = 0; i < rows; ++i) {
            RectTransform* row = AddRect(content->transform(), "Row", {0, 120});
            row->gameObject().AddComponent<Image>()->setCornerRadius(20);
            row->gameObject().AddComponent<Button>();
            RectTransform* label = AddRect(row->transform(), "Label", {700, 80});
            auto* text = label->gameObject().AddComponent<Text>();
            text->setText("Stage " + std::to_string(i + 1) + " 关卡");
            // With the label out of hit-testing, a hit over the text goes to the row's own image
            // and button.
            text->setRaycastTarget(false);
        }
        view->gameObject().AddComponent<ScrollRect>();
        auto backend = std::make_unique<CountingBackend>();
        // The renderer takes ownership of the backend below, so this plain pointer is fetched
        // first and stays valid only as long as the renderer does.
        counts = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
        Canvas::InstallOverlay(*renderer);
        engine->Step(1.0 / 60);
        renderer->Render();  // glyphs are drawn once, then reused
    }
    std::unique_ptr<Engine> engine;
    // Declared after the engine and therefore destroyed before it.
    std::unique_ptr<Renderer> renderer;
    CountingBackend* counts = nullptr;
};

void BM_UiOverlayFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.renderer->Render();
    state.counters["quads"] = static_cast<double>(scene.counts->count);
    // The constructor already rendered one frame into the same tally, hence the + 1: 500
    // iterations mean 501 frames.
    state.counters["draws"] =
        static_cast<double>(scene.counts->draws) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_UiOverlayFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    // The point is the middle of the 1920 x 1080 screen, and nothing moves between iterations, so
    // each one repeats the same query.
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::Raycast({960, 540}));
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_TextWrap(benchmark::State& state) {
    // Built outside the timed loop; it mixes spaced words with Chinese text that has no spaces
    // between its characters.
    std::string paragraph;
    for (int i = 0; i < 20; ++i)
        paragraph += "Lay a bomb next to the wall 在墙边放一颗炸弹 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(Font::Wrap(paragraph, 36, 800));
}
BENCHMARK(BM_TextWrap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
