// Every dialog at the smallest and the largest UI size, drawn for real offscreen at 960 x 540: each
// panel takes the size asked for as far as the screen allows, the drawing follows it, and nothing any
// dialog draws leaves the screen. Pictures go to $BLASTGRID_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameDialogFixture.h"
#include "OffscreenDisplay.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "progress/UserDataMgr.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

constexpr int kWidth = 960, kHeight = 540;

// The smallest box around what a graphic draws on the screen, inside its mask; none when all of
// it is masked away.
std::optional<Rect> DrawnBox(const GraphicEntry& e) {
    const Vector2 corners[] = {e.toScreen.Apply({e.rect.x, e.rect.y}),
                               e.toScreen.Apply({e.rect.x + e.rect.width, e.rect.y}),
                               e.toScreen.Apply({e.rect.x, e.rect.y + e.rect.height}),
                               e.toScreen.Apply({e.rect.x + e.rect.width, e.rect.y + e.rect.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    if (e.clip) {
        x0 = std::max(x0, e.clip->x), x1 = std::min(x1, e.clip->x + e.clip->width);
        y0 = std::max(y0, e.clip->y), y1 = std::min(y1, e.clip->y + e.clip->height);
    }
    if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

class UIScaleScreenshotTest : public test::GameDialogFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override { ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context"; }
    test::OffscreenDisplay display{kWidth, kHeight};
};

TEST_P(UIScaleScreenshotTest, EveryDialogStaysOnTheScreenAndItsPanelTakesTheSizeAsFarAsItFits) {
    const float scale = GetParam();
    UserDataMgr::Instance().SetUIScale(scale);
    ASSERT_FLOAT_EQ(UserDataMgr::Instance().GetUIScale(), scale);
    int grown = 0;
    for (const DialogClass& d : DialogCatalog::All()) {
        SCOPED_TRACE(d.name);
        auto tmpl = Resources::LoadTemplate(d.templatePath);
        ASSERT_TRUE(tmpl);
        SceneObject* go = Instantiate(*tmpl, &canvas->transform());
        auto* dlg = go->GetComponent<DlgBase>();
        ASSERT_NE(dlg, nullptr);
        UIManager::ApplyUIScale(*dlg);
        world.Step(1.0);  // past any opening animation
        world.StepFrames(1);
        ASSERT_TRUE(display.Capture());
        if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
            display.renderer().SaveScreenshot(std::string(dir) + "/ui-scale-" +
                                              std::to_string(int(scale * 100)) + "-" + d.name + ".png");

        std::vector<GraphicEntry> drawn;
        Canvas::CollectGraphics(drawn);
        for (const GraphicEntry& e : drawn) {
            if (!e.graphic->gameObject().transform().IsChildOf(go->transform())) continue;
            const auto box = DrawnBox(e);
            if (!box) continue;
            EXPECT_TRUE(box->x >= -1 && box->y >= -1 && box->x + box->width <= kWidth + 1 &&
                        box->y + box->height <= kHeight + 1)
                << e.graphic->gameObject().name() << " at " << box->x << ", " << box->y << " size "
                << box->width << " x " << box->height;
        }
        if (Transform* panel = go->transform().Find("Panel")) {
            const float s = panel->localScale().x;
            if (scale < 1) {
                EXPECT_FLOAT_EQ(s, scale) << "every panel shrinks";
            } else {
                EXPECT_LE(s, scale);
            }
            grown += s > 1.2f;
            // What is drawn follows: the confirm box's navy just inside its scaled left edge.
            if (d.name == "DlgConfirm") {
                const auto corners =
                    RectTransformUtility::ScreenCorners(*panel->gameObject().GetComponent<RectTransform>());
                const int x = static_cast<int>(corners[0].x) + 6;
                const int y = static_cast<int>((corners[0].y + corners[2].y) / 2);
                const Color32 inside = display.Pixel(x, y), outside = display.Pixel(x - 12, y);
                EXPECT_GT(inside.b, inside.r + 10) << "navy panel at " << x << ", " << y << ": " << inside;
                EXPECT_LT(outside.b, inside.b) << "beyond the panel: " << outside;
                EXPECT_FLOAT_EQ(s, scale) << "a small box grows or shrinks all the way";
            }
        }
        world.engine().DestroyImmediate(go);
    }
    if (scale > 1) {
        EXPECT_GE(grown, 5) << "the smaller boxes grow";
    }
}

INSTANTIATE_TEST_SUITE_P(Extremes, UIScaleScreenshotTest,
                         ::testing::Values(UserDataMgr::MIN_UI_SCALE, UserDataMgr::MAX_UI_SCALE),
                         [](const auto& info) { return "Scale" + std::to_string(int(info.param * 100)); });

}  // namespace
}  // namespace bg
