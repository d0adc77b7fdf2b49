// What the interface draws, without a GPU: a backend records the overlay pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "UiInput.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace bg {
namespace {

class RecordingBackend final : public RenderBackend {
public:
    bool drawsAnything() const override { return true; }
    void BeginPass(const PassInfo& pass) override {
        last = pass;
        draws.clear();
        instances.clear();
    }
    void SetInstances(std::span<const InstanceData> in) override { instances.assign(in.begin(), in.end()); }
    void Draw(const DrawState& state, uint32_t first, uint32_t count) override {
        draws.push_back({state, first, count});
    }
    bool ReadScreen(int, int, std::span<uint8_t>) override { return false; }
    bool ReadTarget(const RenderTexture&, std::span<uint8_t>) override { return false; }

    struct Recorded {
        DrawState state;
        uint32_t first, count;
    };
    PassInfo last;
    std::vector<InstanceData> instances;
    std::vector<Recorded> draws;
};

// A quad's centre and size in screen pixels.
Rect ScreenRect(const InstanceData& i) {
    const float w = i.model(0, 0), h = i.model(1, 1);
    return {i.model(0, 3) - w / 2, i.model(1, 3) - h / 2, w, h};
}

class UiDrawTest : public ::testing::Test {
protected:
    UiDrawTest() {
        Screen::SetSize(1920, 1080);
        auto backend = std::make_unique<RecordingBackend>();
        rec = backend.get();
        renderer = std::make_unique<Renderer>(std::move(backend));
        Canvas::InstallOverlay(*renderer);
    }

    Image* AddImage(Transform& parent, const std::string& name, Vector2 anchored, Vector2 size, Color color) {
        auto* image = test::AddUiWidget(parent, name, anchored, size)->GetComponent<Image>();
        image->setColor(color);
        return image;
    }
    // Instance colours' red channel, in draw order, identifies the images below.
    std::vector<float> Reds() {
        renderer->Render();
        std::vector<float> reds;
        for (const auto& i : rec->instances)
            reds.push_back(i.color.r);
        return reds;
    }

    test::TestWorld world;
    RecordingBackend* rec = nullptr;
    std::unique_ptr<Renderer> renderer;
    Canvas* canvas = Canvas::Create("Canvas");
};

TEST_F(UiDrawTest, SiblingOrderIsDrawOrderAndCanvasesStackBySortingOrder) {
    Image* a = AddImage(canvas->transform(), "A", {0, 0}, {100, 100}, Color(0.1f, 0, 0));
    Image* b = AddImage(canvas->transform(), "B", {50, 0}, {100, 100}, Color(0.2f, 0, 0));
    AddImage(a->transform(), "A child", {0, 0}, {10, 10}, Color(0.3f, 0, 0));
    EXPECT_EQ(Reds(), (std::vector<float>{0.1f, 0.3f, 0.2f}))
        << "depth-first: a parent, its children, then later siblings";

    a->transform().SetAsLastSibling();
    EXPECT_EQ(Reds(), (std::vector<float>{0.2f, 0.1f, 0.3f}));

    Canvas* over = Canvas::Create("Over");
    over->setSortingOrder(1);
    AddImage(over->transform(), "Top", {0, 0}, {10, 10}, Color(0.9f, 0, 0));
    canvas->setSortingOrder(2);
    EXPECT_EQ(Reds().front(), 0.9f) << "the lower sorting order is drawn first";

    b->setEnabled(false);
    a->gameObject().SetActive(false);
    EXPECT_EQ(Reds(), (std::vector<float>{0.9f}));
    // The pass draws over the scene without clearing it, in screen pixels, blended.
    EXPECT_FALSE(rec->last.clearColor);
    EXPECT_FALSE(rec->last.clearDepth);
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].state.blend, BlendMode::Alpha);
    EXPECT_FALSE(rec->draws[0].state.depthTest);
}

TEST_F(UiDrawTest, AMaskClipsItsDescendantsDrawingAndHits) {
    Image* view = AddImage(canvas->transform(), "View", {0, 0}, {200, 200}, Color(0.1f, 0, 0, 1));
    view->gameObject().AddComponent<RectMask2D>();
    // Half inside: its right half is cut off with the matching half of its texture.
    Image* half = AddImage(view->transform(), "Half", {100, 0}, {100, 100}, Color(0.2f, 0, 0));
    AddImage(view->transform(), "Out", {400, 0}, {100, 100}, Color(0.3f, 0, 0));
    EXPECT_EQ(Reds(), (std::vector<float>{0.1f, 0.2f}));
    const Rect r = ScreenRect(rec->instances[1]);
    EXPECT_NEAR(r.x, 960 + 50, 1e-3);
    EXPECT_NEAR(r.width, 50, 1e-3);
    EXPECT_NEAR(rec->instances[1].uvRect[2], 0.5f, 1e-5);

    EXPECT_EQ(EventSystem::Raycast({960 + 60, 540}), half);
    EXPECT_EQ(EventSystem::Raycast({960 + 130, 540}), nullptr) << "outside the mask nothing of it is hit";
}

TEST_F(UiDrawTest, RoundedPanelsAreNineSlicesWithTheirShadowBehind) {
    Image* panel = AddImage(canvas->transform(), "Panel", {0, 0}, {600, 400}, Color(0.2f, 0.3f, 0.5f, 0.9f));
    panel->setCornerRadius(24);
    panel->setShadow(16);
    renderer->Render();
    ASSERT_EQ(rec->instances.size(), 18u);
    ASSERT_EQ(rec->draws.size(), 3u) << "the shadow's texture, the panel's middle, the panel's texture";
    EXPECT_NEAR(rec->instances[0].color.a, 0.35f * 0.9f, 1e-5);
    // The middle stretches, in plain colour and blended (the panel shows what lies behind it); the
    // lower-left corner slice keeps its radius.
    EXPECT_EQ(rec->draws[1].count, 1u);
    EXPECT_EQ(rec->draws[1].state.texture, Texture::Load("White").get());
    EXPECT_EQ(rec->draws[1].state.blend, BlendMode::Alpha);
    EXPECT_NEAR(ScreenRect(rec->instances[9]).width, 600 - 48, 1e-3);
    const Rect corner = ScreenRect(rec->instances[10]);
    EXPECT_NEAR(corner.x, 960 - 300, 1e-3);
    EXPECT_NEAR(corner.width, 24, 1e-3);

    // Opaque, it hides its shadow's middle, which is then not drawn, and replaces what lies behind
    // its own middle; the shadow's rim stays.
    panel->setColor(Color(0.2f, 0.3f, 0.5f, 1));
    renderer->Render();
    ASSERT_EQ(rec->draws.size(), 3u);
    EXPECT_EQ(rec->draws[0].count, 8u);
    EXPECT_EQ(rec->draws[1].state.blend, BlendMode::Opaque);
    EXPECT_EQ(rec->draws[2].state.blend, BlendMode::Alpha);
    // A shadow pushed out past the corners shows its middle below the panel: drawn again.
    panel->setCornerRadius(4);
    renderer->Render();
    EXPECT_EQ(rec->draws[0].count, 9u);
    panel->setCornerRadius(24);

    // A panel smaller than its corners shrinks them in proportion instead of folding over.
    panel->setShadow(0);
    RectTransform* rt = panel->rectTransform();
    rt->setSizeDelta({30, 400});
    renderer->Render();
    EXPECT_NEAR(ScreenRect(rec->instances[0]).width, 15, 1e-3);
}

TEST_F(UiDrawTest, AnUnchangedInterfaceIsDrawnOnceIntoAPictureLaidOverWhatItCovers) {
    Image* a = AddImage(canvas->transform(), "A", {0, 0}, {100, 100}, Color(0.1f, 0, 0, 0.5f));
    AddImage(canvas->transform(), "B", {40, 40}, {100, 100}, Color(0.2f, 0, 0));  // overlaps A
    AddImage(canvas->transform(), "C", {600, 0}, {50, 50}, Color(0.3f, 0, 0));
    renderer->Render();
    ASSERT_EQ(rec->draws.size(), 1u) << "new: drawn straight onto the screen";
    EXPECT_EQ(rec->last.target, nullptr);

    renderer->Render();  // the same again: into the picture, which is laid over the screen
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].state.blend, BlendMode::Premultiplied);
    const Texture* picture = rec->draws[0].state.texture;
    ASSERT_TRUE(picture && picture->isRenderTarget());
    EXPECT_EQ(rec->last.target, nullptr);
    // A and B overlap and are laid as one rectangle around both, C on its own; a pixel of margin.
    ASSERT_EQ(rec->instances.size(), 2u);
    std::vector<Rect> cover;
    for (const InstanceData& i : rec->instances)
        cover.push_back(ScreenRect(i));
    std::sort(cover.begin(), cover.end(), [](const Rect& p, const Rect& q) { return p.x < q.x; });
    EXPECT_NEAR(cover[0].x, 960 - 50 - 1, 1e-3);
    EXPECT_NEAR(cover[0].width, 140 + 2, 1e-3);
    EXPECT_NEAR(cover[0].height, 140 + 2, 1e-3);
    EXPECT_NEAR(cover[1].width, 50 + 2, 1e-3);
    // Texel for pixel: the picture's part under each rectangle.
    EXPECT_NEAR(rec->instances[0].uvRect[2] * 1920, rec->instances[0].model(0, 0), 1e-2);

    renderer->Render();  // still the same: only laid over again
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].state.texture, picture);

    a->setColor(Color(0.1f, 0, 0, 0.6f));  // a change: straight onto the screen again
    renderer->Render();
    ASSERT_EQ(rec->draws.size(), 1u);
    EXPECT_EQ(rec->draws[0].state.blend, BlendMode::Alpha);
    EXPECT_EQ(rec->instances.size(), 3u);

    // A camera's target (a preview) changes without a new version: never kept in the picture.
    auto* preview =
        test::AddUiWidget(canvas->transform(), "Preview", {-600, 0}, {64, 64})->AddComponent<RawImage>();
    preview->setTexture(std::make_shared<RenderTexture>(64, 64, 0));
    for (int frame = 0; frame < 3; ++frame) {
        renderer->Render();
        ASSERT_FALSE(rec->draws.empty());
        EXPECT_NE(rec->draws[0].state.blend, BlendMode::Premultiplied) << frame;
    }
}

TEST_F(UiDrawTest, LayoutGroupsPlaceTheirChildren) {
    Image* box = AddImage(canvas->transform(), "Box", {0, 0}, {400, 1000}, Color::white);
    auto* list = box->gameObject().AddComponent<VerticalLayoutGroup>();
    list->setPadding({10, 20, 30, 40});
    list->setSpacing(5);
    list->setFitContentHeight(true);
    std::vector<RectTransform*> items;
    for (float h : {50.0f, 60.0f, 70.0f})
        items.push_back(AddImage(box->transform(), "Item", {0, 0}, {100, h}, Color::white)->rectTransform());
    list->SetLayout(*box->rectTransform());
    EXPECT_FLOAT_EQ(box->rectTransform()->rect().height, 30 + 50 + 5 + 60 + 5 + 70 + 40);
    const float top = 540 + box->rectTransform()->rect().height / 2;
    const float expectedTops[] = {top - 30, top - 30 - 55, top - 30 - 55 - 65};
    for (size_t i = 0; i < items.size(); ++i) {
        const auto corners = RectTransformUtility::ScreenCorners(*items[i]);
        EXPECT_NEAR(corners[1].y, expectedTops[i], 1e-3) << i;
        EXPECT_NEAR(corners[1].x, 960 - 200 + 10, 1e-3) << "children take the inner width";
        EXPECT_NEAR(items[i]->rect().width, 400 - 30, 1e-3);
    }

    // A row: hidden children take no room, each child sits in the middle of the height.
    Image* rowBox = AddImage(canvas->transform(), "Row", {0, 0}, {600, 100}, Color::white);
    auto* row = rowBox->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->setPadding({10, 0, 0, 0});
    row->setSpacing(8);
    row->setChildAlignment(TextAnchor::MiddleLeft);
    std::vector<RectTransform*> badges;
    for (float w : {120.0f, 60.0f, 90.0f})
        badges.push_back(
            AddImage(rowBox->transform(), "Badge", {0, 0}, {w, w / 2}, Color::white)->rectTransform());
    badges[1]->gameObject().SetActive(false);
    row->SetLayout(*rowBox->rectTransform());
    const float left = 960 - 300 + 10;
    EXPECT_NEAR(RectTransformUtility::ScreenCorners(*badges[0])[1].x, left, 1e-3);
    EXPECT_NEAR(RectTransformUtility::ScreenCorners(*badges[2])[1].x, left + 120 + 8, 1e-3);
    EXPECT_NEAR(RectTransformUtility::ScreenCorners(*badges[2])[1].y, 540 + 45.0f / 2, 1e-3);
    EXPECT_EQ(badges[2]->size(), Vector2(90, 45));

    Image* gridBox = AddImage(canvas->transform(), "Grid", {0, 0}, {350, 400}, Color::white);
    auto* grid = gridBox->gameObject().AddComponent<GridLayoutGroup>();
    grid->setCellSize({100, 80});
    grid->setSpacing({20, 10});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(
            AddImage(gridBox->transform(), "Cell", {0, 0}, {1, 1}, Color::white)->rectTransform());
    EXPECT_EQ(grid->ColumnCount(*gridBox->rectTransform()), 3)
        << "350 holds three cells of 100 with 20 between";
    renderer->Render();  // layouts run before drawing
    const Vector2 origin(960 - 175, 540 + 200);
    const struct {
        int index;
        Vector2 upperLeft;
    } expected[] = {{0, origin}, {2, origin + Vector2(240, 0)}, {3, origin + Vector2(0, -90)}};
    for (const auto& e : expected) {
        EXPECT_EQ(RectTransformUtility::ScreenCorners(*cells[static_cast<size_t>(e.index)])[1], e.upperLeft)
            << e.index;
        EXPECT_EQ(cells[static_cast<size_t>(e.index)]->size(), Vector2(100, 80));
    }
}

}  // namespace
}  // namespace bg
