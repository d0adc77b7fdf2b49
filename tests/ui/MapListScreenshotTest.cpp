// The map list drawn for real offscreen over the real game, on both tabs, in English and Chinese at
// 1920 x 1080, 1280 x 720 and 960 x 540: every text fits its box and the preview shows the loaded
// map's meadow. Pictures go to $BLASTGRID_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MapListWorld.h"
#include "OffscreenDisplay.h"
#include "engine/platform/Platform.h"
#include "progress/UserDataMgr.h"

namespace bg {
namespace {

// Starts the whole game scene for each combination of tab, language and size, opens the map list
// through the start menu and captures it. The picture is judged by the fit of its texts and by the
// number of green pixels in the preview. Language and screen size are set before the scene is
// launched, and the custom map files are written before the list opens, so each is in place when
// it is first needed.
struct Case {
    bool stageTab;
    const char* language;
    int width, height;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.stageTab ? "stages " : "custom ") << c.language << " " << c.width << "x" << c.height;
}

class MapListScreenshotTest : public test::MapListWorld, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        // A failure here returns before Launch, so without a context no server is started.
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        test::UseLanguage(world, GetParam().language);
        Screen::SetSize(GetParam().width, GetParam().height);
        Launch();
    }
    // Meadow-green pixels inside a widget's rectangle.
    int GreenIn(DlgBase* dlg, const std::string& name) const {
        const auto corners = RectTransformUtility::ScreenCorners(*Widget<RectTransform>(dlg, name));
        int green = 0;
        // Steps of 2 both ways sample about a quarter of the pixels, so a result of 100 stands for
        // some 400.
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); y += 2)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); x += 2) {
                const Color32 p = display.Pixel(x, y);
                // Green has to lead both other channels by more than 25: (90, 140, 60) counts,
                // while a grey does not.
                green += p.g > p.r + 25 && p.g > p.b + 25;
            }
        return green;
    }
    test::OffscreenDisplay display{GetParam().width, GetParam().height};
};

TEST_P(MapListScreenshotTest, EveryTextFitsAndThePreviewShowsTheMap) {
    const Case& c = GetParam();
    UserDataMgr::Instance().UnlockStage(4);
    WriteCustomMap("castle", TinyMapText());
    WriteCustomMap("a map with a long name made by a friend", TinyMapText());
    // JSON that breaks off after a key, so the list has to open and be measured with an unreadable
    // map among its files.
    WriteCustomMap("broken", "{\"mapSize\":");
    DlgGameSelectMap* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->ShowStageTab(c.stageTab);
    world.StepFrames(3);
    ASSERT_TRUE(display.Capture());
    if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
        display.renderer().SaveScreenshot(std::string(dir) + "/DlgGameSelectMap-" +
                                          (c.stageTab ? "stages" : "custom") + "-" + c.language + "-" +
                                          std::to_string(c.height) + ".png");

    // The lower bound depends on the tab, so a tab that came up nearly empty cannot pass merely
    // because its few texts fit.
    EXPECT_GT(test::ExpectTextsFit(*list), c.stageTab ? 35 : 3);
    // Stage 1, loaded behind the list, is a meadow.
    EXPECT_GT(GreenIn(list, "Preview"), 100);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    // Two tabs, two languages and three sizes make 12 cases.
    for (bool stageTab : {true, false})
        for (const char* language : {"en", "zh"})
            for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{960, 540}})
                cases.push_back({stageTab, language, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tabs, MapListScreenshotTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Gives names such as Stages_en_1080; the height alone keeps the
                             // three sizes apart.
                             return std::string(info.param.stageTab ? "Stages" : "Custom") + "_" +
                                    info.param.language + "_" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bg
