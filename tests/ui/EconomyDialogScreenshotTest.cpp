// The store, role and reward dialogs drawn for real offscreen, in English and Chinese, at the
// reference size's half and at 1280 x 720: every text fits its box, the selected store item stands out in
// teal, and a locked role reads greyer than an owned one. Pictures go to $BLASTGRID_SCREENSHOT_DIR
// when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "GameDialogFixture.h"
#include "OffscreenDisplay.h"
#include "engine/platform/Platform.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgOfflineReward.h"
#include "ui/DlgRoleSelect.h"
#include "ui/DlgStore.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// One dialog to draw. The open function first puts the needed values in place and then opens the
// dialog, so they are there when it is first filled.
struct Shot {
    const char* name;
    std::function<DlgBase*()> open;  // with the largest numbers and longest texts a player meets
};

// The cases keep pointers to these entries, which stay valid because the array lives as long as
// the program.
const Shot kShots[] = {
    {"DlgStore",
     [] {
         UserDataMgr::Instance().setGoldAmount(9999999);
         // The store opens with the item named here selected, so this decides whose price and
         // description are measured.
         DlgStore::s_lastSelectItem = MAP_ITEM::ITEM_ADD_TIME;
         return UIManager::Instance().OpenDialog<DlgStore>();
     }},
    {"DlgRoleSelect",
     [] {
         UserDataMgr::Instance().SetCurrentStage(true, 10, "");
         UserDataMgr::Instance().setLastUserRole(ROLE_TYPE::Bomber_Normal2);
         return UIManager::Instance().OpenDialog<DlgRoleSelect>();
     }},
    {"DlgOfflineReward",
     [] {
         GlobalData::normalGold = 600;
         return UIManager::Instance().OpenDialog<DlgOfflineReward>();
     }},
};

struct Case {
    const Shot* shot;
    const char* language;
    int width, height;
};

// Mean colour of a widget's rectangle on the screen.
struct Mean {
    double r = 0, g = 0, b = 0;
    // The gap between the strongest and weakest channel, used as a measure of colourfulness: a
    // grey of (120, 120, 120) gives 0, while (20, 40, 90) gives 70.
    double Spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

class EconomyDialogScreenshot : public test::GameDialogFixture {
protected:
    // The default size lets TEST_F build this class directly. The display is a member of the
    // derived class, so it is created after the base fixture's world and destroyed before it.
    explicit EconomyDialogScreenshot(int width = 1280, int height = 720) : display(width, height) {}
    // Averages the pixels between two opposite corners. Corners are cut to whole pixels and the
    // far edge is left out, so 10.6 to 14.2 covers columns 10 to 13. It reads the picture last
    // captured, so Capture must come first.
    Mean MeanIn(const RectTransform& rect) const {
        const auto corners = RectTransformUtility::ScreenCorners(rect);
        Mean m;
        int n = 0;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                const Color32 p = display.Pixel(x, y);
                m.r += p.r;
                m.g += p.g;
                m.b += p.b;
                ++n;
            }
        // An empty rectangle has no pixels; skipping the division leaves the mean at zero.
        if (n > 0) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }
    // Does nothing unless the environment variable names a folder.
    void Save(const std::string& name) {
        if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
            display.renderer().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    test::OffscreenDisplay display;
};

class EconomyDialogScreenshotTest : public EconomyDialogScreenshot,
                                    public ::testing::WithParamInterface<Case> {
protected:
    // A failed assertion here keeps the test body from running. The language is set before any
    // dialog opens, because UseLanguage sets up the platform again over the world's data folder.
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        test::UseLanguage(world, GetParam().language);
    }
};

TEST_P(EconomyDialogScreenshotTest, EveryTextFitsItsBox) {
    const Case& c = GetParam();
    // Replaces the 1920 x 1080 screen that the base fixture set.
    Screen::SetSize(c.width, c.height);
    ads.videoReady = true;
    DlgBase* dlg = c.shot->open();
    ASSERT_NE(dlg, nullptr);
    world.Step(0.5);  // past the zoom
    ASSERT_TRUE(display.Capture());
    // Gives names such as "DlgStore-zh-720". The height keeps the two English pictures of a dialog
    // apart.
    Save(std::string(c.shot->name) + "-" + c.language + "-" + std::to_string(c.height));

    // The helper returns how many shown texts it measured; asking for more than two keeps the test
    // from passing on a dialog that shows hardly any text.
    EXPECT_GT(test::ExpectTextsFit(*dlg), 2);
    // The panel is the deep navy of every dialog.
    const Mean panel = MeanIn(*Widget<RectTransform>(dlg, "Panel"));
    EXPECT_GT(panel.b, panel.r + 10);
}

// Three dialogs in two languages at 1280 x 720 give six cases, and English at 960 x 540 adds
// three, nine in all. The loops take each shot by reference, so the stored address is that of the
// kShots entry and not of a loop copy.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Shot& shot : kShots)
        for (const char* language : {"en", "zh"})
            cases.push_back({&shot, language, 1280, 720});
    for (const Shot& shot : kShots)
        cases.push_back({&shot, "en", 960, 540});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EconomyDialogScreenshotTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names allow only letters, digits and underscores and must be
                             // unique, hence forms like "DlgStore_en_540".
                             return std::string(info.param.shot->name) + "_" + info.param.language + "_" +
                                    std::to_string(info.param.height);
                         });

TEST_F(EconomyDialogScreenshot, TheSelectedItemIsTealAndALockedRoleGreyerThanAnOwnedOne) {
    // This test uses the plain fixture without the SetUp above, so it checks the display itself.
    ASSERT_TRUE(display.ok());
    Screen::SetSize(1280, 720);
    // The comparison relies on this progress leaving Bomber_Normal2 owned and Bomber_Throw1
    // locked.
    UserDataMgr::Instance().SetCurrentStage(true, 5, "");
    DlgRoleSelect* roles = UIManager::Instance().OpenDialog<DlgRoleSelect>();
    ASSERT_NE(roles, nullptr);
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    const auto iconOf = [&](ROLE_TYPE kind) {
        return roles->GetRoleIcon(kind)->transform().Find("Icon")->gameObject().GetComponent<RectTransform>();
    };
    const Mean owned = MeanIn(*iconOf(ROLE_TYPE::Bomber_Normal2));
    const Mean locked = MeanIn(*iconOf(ROLE_TYPE::Bomber_Throw1));
    EXPECT_LT(locked.Spread(), owned.Spread()) << "less colourful";
    // Closed before the next capture, so that the role dialog does not cover the store's tiles.
    UIManager::Instance().CloseDialog<DlgRoleSelect>();

    DlgStore::s_lastSelectItem = MAP_ITEM::ITEM_SHOE;
    DlgStore* store = UIManager::Instance().OpenDialog<DlgStore>();
    ASSERT_NE(store, nullptr);
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    // The tile's corner, outside the icon: teal when selected, the field's navy otherwise.
    const auto cornerOf = [&](MAP_ITEM item) {
        const auto corners =
            RectTransformUtility::ScreenCorners(*store->GetListItem(item)->GetComponent<RectTransform>());
        // Six pixels in from the corner on both axes lands inside the tile but still clear of its
        // icon.
        return display.Pixel(static_cast<int>(corners[0].x) + 6, static_cast<int>(corners[0].y) + 6);
    };
    const Color32 selected = cornerOf(MAP_ITEM::ITEM_SHOE), other = cornerOf(MAP_ITEM::ITEM_BOMB);
    // Channels run from 0 to 255. Green must be above 150 here and below 100 on the unselected
    // tile, so a gap of 50 separates the two states.
    EXPECT_TRUE(selected.g > 150 && selected.b > 140 && selected.r < 90) << selected;
    EXPECT_LT(other.g, 100) << other;
}

}  // namespace
}  // namespace bg
