// The game's dialogs drawn for real offscreen, in English and Chinese, at the reference size's half
// and at 1280 x 720: every text fits its box, and the status bar's numbers leave ink where they
// stand. Pictures go to $BLASTGRID_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "GameDialogFixture.h"
#include "NetTestSupport.h"
#include "OffscreenDisplay.h"
#include "engine/platform/Platform.h"
#include "input/DlgControls.h"
#include "input/InputBindings.h"
#include "net/NetworkMgr.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgContinue.h"
#include "ui/DlgGameOver.h"
#include "ui/DlgInputField.h"
#include "ui/DlgMenu.h"
#include "ui/DlgStartMenu.h"
#include "ui/DlgStatusBar.h"
#include "ui/DlgWaiting.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// Opens dialogs from a table of openers and draws each into an offscreen display, once for every
// pairing of language and size. An opener puts game state, key bindings or a listening server in
// place, then returns the dialog it opened. The parameterised test steps two frames, captures the
// picture and then measures the texts. A second test reuses one of the openers and counts bright
// and dark-blue pixels in the picture instead. The openers write to singletons and static globals,
// so what they set lives outside the dialog.
struct Shot {
    const char* name;
    std::function<DlgBase*()> open;  // with the largest numbers a player meets
};

DlgBase* OpenStatusBar() {
    Game::Instance()->UpdateLife(3);
    Game::Instance()->UpdateScore(123450, 9);
    Game::Instance()->SetLeftTime(599);
    UserDataMgr::Instance().setGoldAmount(9999999);
    return UIManager::Instance().OpenDialog<DlgStatusBar>();
}

// A hero who holds one of every kind, many of the counted ones, while invincible, on the last stage.
DlgBase* OpenStatusBarWithItems() {
    // The map comes first, so that the player created below at cell {1, 1} has a 9 by 7 map to
    // stand on.
    SceneObject::Create("MapLayer")->AddComponent<MapLayer>()->OnInitCustomMap({9, 7}, GROUND_TYPE::TYPE1);
    GlobalData::HeroId = "hero";
    GlobalData::gameMode = GAME_MODE::STAGE;
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = 35;
    // A repeated entry stands for a count: 9 bombs, 9 bomb lengths and 9 shoes, then five single
    // items, make 32 entries.
    std::vector<MAP_ITEM> items(9, MAP_ITEM::ITEM_BOMB);
    items.insert(items.end(), 9, MAP_ITEM::ITEM_BOMB_LEN);
    items.insert(items.end(), 9, MAP_ITEM::ITEM_SHOE);
    items.insert(items.end(), {MAP_ITEM::ITEM_PASS_WALL, MAP_ITEM::ITEM_PASS_BOMB, MAP_ITEM::ITEM_PASS_STONE,
                               MAP_ITEM::ITEM_IGNORE_FRIEND_DAMAGE, MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME});
    Game::Instance()->CreatePlayer(GlobalData::HeroId, {1, 1}, ROLE_TYPE::Bomber_Normal, items);
    return OpenStatusBar();
}

DlgBase* OpenGameOver() {
    // OpenGameOverLevels sets this same static to false, so setting it here keeps the picture
    // independent of the case that ran before.
    GlobalData::isWin = true;
    GlobalData::normalGold = 99999;
    return UIManager::Instance().OpenDialog<DlgGameOver>();
}

// After the gold is taken on a host that lost a stage: Replay and Continue.
DlgBase* OpenGameOverLevels() {
    NetServer& server = NetworkMgr::Instance().server();
    // Set before Listen, so that the socket opens on loopback.
    server.SetListenAddress("127.0.0.1");
    server.Listen(test::FreePorts(27850));
    GlobalData::isWin = false;
    auto* dlg = UIManager::Instance().OpenDialog<DlgGameOver>();
    // Calls the handler directly rather than through a click. A null dialog is passed on to the
    // caller, whose assertion reports it.
    if (dlg) dlg->OnBnGetCoin();
    return dlg;
}

// A name becomes part of both the picture's file name and the test's name. GoogleTest therefore
// needs it unique and made of letters, digits and underscores.
const Shot kShots[] = {
    {"DlgStatusBar", OpenStatusBar},
    {"DlgStatusBarItems", OpenStatusBarWithItems},
    {"DlgStartMenu",
     [] {
         UserDataMgr::Instance().setGoldAmount(9999999);
         GlobalData::lastLoadIsStage = true;
         GlobalData::lastLoadStage = 35;
         Game::Instance()->OnMapExtraInfo(MsgMapExtraInfo{});  // a game loaded behind the menu
         return UIManager::Instance().OpenDialog<DlgStartMenu>();
     }},
    {"DlgMenu", [] { return UIManager::Instance().OpenDialog<DlgMenu>(); }},
    {"DlgControls",
     [] {
         // The longest names on its slots, and a conflict on its prompt line.
         InputBindings::Instance().SetPadButton(InputAction::Shortcut3, PadButton::DPadRight);
         InputBindings::Instance().SetKey(InputAction::Pause, 1, KeyCode::KeypadEnter);
         return UIManager::Instance().OpenDialog<DlgControls>();
     }},
    {"DlgInputField",
     [] {
         // Nulls are enough here, because the test draws and measures the dialog without answering
         // it.
         return DlgInputField::Ask("Name of the room",
                                   "Players on your network see this name when they look for games.", nullptr,
                                   nullptr, "A room with a rather long name here");
     }},
    {"DlgGameOver", OpenGameOver},
    {"DlgGameOverLevels", OpenGameOverLevels},
    {"DlgContinue", [] { return UIManager::Instance().OpenDialog<DlgContinue>(); }},
    {"DlgWaiting", [] { return UIManager::Instance().OpenDialog<DlgWaiting>(); }},
    {"DlgConfirmSaveFailed",
     [] {
         // The text comes from the string table with a path and a system error filled in, so its
         // length varies with the language and with both arguments.
         return DlgConfirm::ShowMessage(
             "SaveFailed",
             StringDataMgr::GetString(StringDataMgr::MsgSaveFailed, "/home/a-player/.local/share/blastgrid",
                                      "Permission denied"));
     }},
    {"DlgConfirm",
     [] {
         return DlgConfirm::ShowMessage("Ask",
                                        "Unable to connect to the host! Please check the network status.",
                                        DlgConfirmBase::TYPE::OK_CANCEL, nullptr, nullptr);
     }},
};

struct Case {
    // Points into kShots, whose static storage outlives the cases.
    const Shot* shot;
    const char* language;
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// It makes a failure read "DlgMenu zh 1280x720" instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.shot->name << " " << c.language << " " << c.width << "x" << c.height;
}

class GameDialogScreenshotTest : public test::GameDialogFixture, public ::testing::WithParamInterface<Case> {
protected:
    // The context is checked here because a fatal failure in SetUp makes GoogleTest skip the test
    // body. The language is chosen before the body opens a dialog.
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
        test::UseLanguage(world, GetParam().language);
    }
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam works in this
    // initialiser. As a member of the derived class, the display is built after the base's world
    // and destroyed before it.
    test::OffscreenDisplay display{GetParam().width, GetParam().height};
};

TEST_P(GameDialogScreenshotTest, EveryTextFitsItsBox) {
    const Case& c = GetParam();
    // Gives Screen the display's own size before the dialog opens, so that layout coordinates and
    // picture pixels agree.
    Screen::SetSize(c.width, c.height);
    DlgBase* dlg = c.shot->open();
    ASSERT_NE(dlg, nullptr);
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    // Without the variable no file is written. The height is enough to tell the two sizes apart,
    // as in DlgMenu-zh-720.png.
    if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
        display.renderer().SaveScreenshot(std::string(dir) + "/" + c.shot->name + "-" + c.language + "-" +
                                          std::to_string(c.height) + ".png");

    // Asking for a count above zero keeps a dialog in which no text was found from passing.
    EXPECT_GT(test::ExpectTextsFit(*dlg), 0);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    // Must be a reference into kShots: the address is stored in the case, and that of a loop copy
    // would dangle. Twelve shots, two languages and two sizes give 48 cases.
    for (const Shot& shot : kShots)
        for (const char* language : {"en", "zh"})
            for (auto [w, h] : {std::pair{960, 540}, std::pair{1280, 720}})
                cases.push_back({&shot, language, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, GameDialogScreenshotTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.shot->name) + "_" + info.param.language + "_" +
                                    std::to_string(info.param.height);
                         });

// Bright digits where the status bar's numbers stand, so they read on the navy strip and badges.
class StatusBarInkTest : public test::GameDialogFixture {
protected:
    test::OffscreenDisplay display{1280, 720};
};

TEST_F(StatusBarInkTest, TheNumbersLeaveBrightInkOnTheStrip) {
    ASSERT_TRUE(display.ok());
    Screen::SetSize(1280, 720);
    DlgBase* bar = OpenStatusBarWithItems();
    world.StepFrames(2);
    ASSERT_TRUE(display.Capture());
    for (const char* name : {"Time", "Life", "Score", "Gold", "Hero/Stage/Text", "Hero/Bombs/Num",
                             "Hero/BombLen/Num", "Hero/Speed/Num", "Hero/Invincible/Num"}) {
        // Corners 0 and 2 are opposite ones, with the lowest and the highest x and y, so they
        // bound the loops below.
        const auto corners = RectTransformUtility::ScreenCorners(*Widget<RectTransform>(bar, name));
        int bright = 0, navy = 0;
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                const Color32 p = display.Pixel(x, y);
                // White (255, 255, 255) counts as bright and not as navy. A dark blue such as (20,
                // 30, 80) counts as navy, since 80 is above 20 + 20.
                bright += p.r > 200 && p.g > 200 && p.b > 200;
                navy += p.b > p.r + 20;
            }
        EXPECT_GT(bright, 60) << name;
        // Digits cover the smaller part of their box, so the background has to win: 100 bright
        // pixels need at least 101 navy ones.
        EXPECT_GT(navy, bright) << name << ": drawn on the panel";
    }
}

}  // namespace
}  // namespace bg
