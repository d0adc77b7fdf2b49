// The house panels drawn for real offscreen in English and Chinese: every text fits its box, the
// close button and the progress bar show as they should. Judged by pixel measures, never against a
// stored image; pictures go to $BLASTGRID_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "ads/DlgHouseInterstitial.h"
#include "ads/DlgHouseRewardVideo.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace bg::test {
namespace {

class HousePanelsScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        PlatformOptions options;
        options.dataDir = world.dataDir();
        options.language = GetParam();
        Platform::Init(options);
        Canvas::Create("MainCanvas");
        Time::setTimeScale(0);
    }
    void Save(const std::string& name) {
        if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
            display.renderer().SaveScreenshot(std::string(dir) + "/" + name + "-" + GetParam() + ".png");
    }
    // Reference point (1920 x 1080, centre at 0, 0) to screen pixels at half scale.
    Color32 At(float x, float y) const {
        return display.Pixel(static_cast<int>(480 + x * 0.5f), static_cast<int>(270 + y * 0.5f));
    }
    static void ExpectTextsFit(const DlgBase& dlg) {
        for (const Text* text : dlg.gameObject().GetComponentsInChildren<Text>(false)) {
            const Vector2 box = text->rectTransform()->size();
            SCOPED_TRACE(text->text());
            if (!text->wrap()) {
                EXPECT_LE(text->preferredWidth(), box.x);
            }
            EXPECT_LE(text->preferredHeight(), box.y);
        }
    }
    // Inside the close button, off its cross.
    Color32 CloseButtonSpot() const { return At(960 - 48 - 40 - 56, 540 - 48 - 40 - 56 + 36); }
    static bool Red(const Color32& c) { return c.r > 180 && c.g < 110 && c.b < 110; }

    TestWorld world;
    OffscreenDisplay display{960, 540};
};

TEST_P(HousePanelsScreenshotTest, EveryFeaturePageFitsAndTheCloseButtonComesAfterItsDelay) {
    auto* dlg = UIManager::Instance().OpenDialog<DlgHouseInterstitial>();
    ASSERT_TRUE(dlg);
    const Transform* features = dlg->transform().Find("Panel/Features");
    ASSERT_TRUE(features);
    for (size_t page = 0; page < features->childCount(); ++page) {
        for (size_t i = 0; i < features->childCount(); ++i)
            features->GetChild(i)->gameObject().SetActive(i == page);
        world.StepFrames(1);
        SCOPED_TRACE(features->GetChild(page)->gameObject().name());
        ExpectTextsFit(*dlg);
        ASSERT_TRUE(display.Capture());
        Save("house-interstitial-" + features->GetChild(page)->gameObject().name());
    }

    dlg->Present([] {});
    world.StepFrames(1);
    ASSERT_TRUE(display.Capture());
    const Color32 closeSpot = CloseButtonSpot();
    EXPECT_FALSE(Red(closeSpot)) << closeSpot;
    world.Step(3.1);
    ASSERT_TRUE(display.Capture());
    Save("house-interstitial");
    EXPECT_TRUE(Red(CloseButtonSpot())) << "the close button, while paused";
}

TEST_P(HousePanelsScreenshotTest, TheVideoFillsItsBarAsItCountsDown) {
    auto* dlg = UIManager::Instance().OpenDialog<DlgHouseRewardVideo>();
    ASSERT_TRUE(dlg);
    dlg->Play([] {}, [] {});
    world.Step(7.5);
    ExpectTextsFit(*dlg);
    ASSERT_TRUE(display.Capture());
    Save("house-reward-video");
    // The bar is 1200 wide at y -310: filled (orange) to its middle.
    const Color32 filled = At(-300, -310), empty = At(300, -310);
    EXPECT_TRUE(filled.r > 200 && filled.g > 100 && filled.b < 80) << filled;
    EXPECT_LT(empty.r, 100) << empty;
    EXPECT_TRUE(Red(CloseButtonSpot())) << "closable from the start";
}

INSTANTIATE_TEST_SUITE_P(Languages, HousePanelsScreenshotTest, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
}  // namespace bg::test
