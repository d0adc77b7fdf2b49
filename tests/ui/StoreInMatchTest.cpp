// End to end on the host with its local client, drawn offscreen: during play the status bar opens
// the store, the player picks the shoe and buys it, and once the host has granted it the hero moves
// faster; closing the store resumes the match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../server/ServerWorld.h"
#include "OffscreenDisplay.h"
#include "UiInput.h"
#include "core/AppConst.h"
#include "engine/Time.h"
#include "engine/platform/Window.h"
#include "net/MsgDefine.h"
#include "progress/UserDataMgr.h"
#include "server/GameServer.h"
#include "ui/DlgStatusBar.h"
#include "ui/DlgStore.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// Drives one purchase through synthetic clicks and stepped frames rather than by calling the store
// directly. Each click goes to the centre of a widget on the screen, and the frames stepped after
// it let the dialogs and the host react. The result is then read in three places: the purse, the
// local hero and the role the server holds. The steps depend on each other, since the status bar
// opens the store and the item must be selected before the buy button is pressed.
class StoreInMatchTest : public ::testing::Test {
protected:
    StoreInMatchTest() {
        Screen::SetSize(1280, 720);
        GlobalData::gameMode = GAME_MODE::STAGE;
        hero = w.CreateHostHero({2, 2}, 120);
        w.StartMatch();
    }

    // The two opposite corners are averaged to find the centre: (100, 100) and (300, 160) give
    // (200, 130). A null widget ends this helper but not the test that called it.
    void ClickOn(const Component* widget) {
        ASSERT_NE(widget, nullptr);
        std::vector<GraphicEntry> arranged;  // lists are laid out when drawn or hit
        Canvas::CollectGraphics(arranged);
        const auto corners = RectTransformUtility::ScreenCorners(*widget->GetComponent<RectTransform>());
        input.Click((corners[0] + corners[2]) * 0.5f);
    }
    // A null dialog, an unknown name or a missing component all give null, which ClickOn then
    // reports.
    template <typename T>
    static T* Widget(DlgBase* dlg, const std::string& name) {
        SceneObject* go = dlg ? FindWidget(dlg->gameObject(), name) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Members are built in this order, so the world exists before the canvas and the input that
    // need it.
    test::ServerWorld w;
    test::OffscreenDisplay display{1280, 720};
    Canvas* canvas = Canvas::Create("MainCanvas");
    test::UiInput input{w.world};
    GameServer* server = GameServer::Instance();
    Role* hero = nullptr;
};

TEST_F(StoreInMatchTest, BuyingAShoeDuringPlayMakesTheHeroFaster) {
    ASSERT_TRUE(display.ok()) << "no offscreen OpenGL context";
    ASSERT_NE(hero, nullptr);
    UserDataMgr::Instance().setGoldAmount(120);
    const float speedBefore = hero->moveSpeed();
    DlgStatusBar* bar = UIManager::Instance().OpenDialog<DlgStatusBar>();
    ASSERT_NE(bar, nullptr);
    w.world.StepFrames(2);

    ClickOn(Widget<Button>(bar, "BtnStore"));
    w.world.StepFrames(2);
    DlgStore* store = UIManager::Instance().GetDialog<DlgStore>();
    ASSERT_NE(store, nullptr) << "the status bar opened the store";
    EXPECT_EQ(Time::timeScale(), 0) << "the host paused the match";

    ClickOn(store->GetListItem(MAP_ITEM::ITEM_SHOE));
    ASSERT_EQ(store->selectItem(), MAP_ITEM::ITEM_SHOE);
    ASSERT_TRUE(display.Capture());
    if (const char* dir = std::getenv("BLASTGRID_SCREENSHOT_DIR"))
        display.renderer().SaveScreenshot(std::string(dir) + "/store-in-match.png");
    ClickOn(Widget<Button>(store, "BtnBuy"));
    w.world.StepFrames(3);  // to the host and back

    // The purse started at 120, so the shoe costs 50.
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 70);
    EXPECT_TRUE(hero->HasItem(MAP_ITEM::ITEM_SHOE));
    EXPECT_FLOAT_EQ(hero->moveSpeed(), speedBefore + AppConst::MOVE_SPEED_INCREASE);
    ASSERT_NE(server->GetRole(GlobalData::HeroId), nullptr);
    EXPECT_TRUE(server->GetRole(GlobalData::HeroId)->HasItem(MAP_ITEM::ITEM_SHOE)) << "the host holds it too";

    ClickOn(Widget<Button>(store, "BtnClose"));
    w.world.StepFrames(3);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgStore>(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1) << "closing the store resumes the match";
}

}  // namespace
}  // namespace bg
