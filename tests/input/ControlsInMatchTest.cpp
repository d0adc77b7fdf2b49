// The controls in a match on the host with its local client: the pause key opens the menu, whose
// controls page rebinds the bomb for the rest of the match, and keys 1-3 buy the shortcut bar's
// items during play but not under the menu.
#include <gtest/gtest.h>

#include "../server/ServerWorld.h"
#include "UiInput.h"
#include "engine/Time.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "input/DlgControls.h"
#include "input/DlgShortcutKey.h"
#include "input/InputBindings.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/GameFuncEconomy.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

using Type = InputEvent::Type;

// Plays a host match through raw key and pointer events and reads the outcome from the sent
// messages, the gold and the hero's items. Members are initialised before the constructor body
// runs, so the canvas and the input driver exist when the match starts and opens its dialogs. Tap
// and Click feed events through the driver, then step the world two more frames so that a request
// can reach the host and its answer can return.
class ControlsInMatch : public ::testing::Test {
protected:
    ControlsInMatch() {
        Screen::SetSize(1920, 1080);
        GlobalData::gameMode = GAME_MODE::STAGE;
        hero = w.CreateHostHero({2, 2}, 120);
        w.StartMatch();
        Game::Instance()->OnStartGame();  // what the host's start message does on its own device
        w.world.StepFrames(2);
    }
    void Tap(KeyCode key) {
        input.Frame({test::UiInput::Key(Type::KeyDown, key)});
        input.Frame({test::UiInput::Key(Type::KeyUp, key)});
        w.world.StepFrames(2);  // to the host and back
    }
    // A failed ASSERT returns from this helper alone, so the calling test carries on with its next
    // line.
    void Click(DlgBase* dlg, const std::string& name) {
        ASSERT_TRUE(dlg);
        Transform* t = dlg->GetTransformByInfo(name);
        ASSERT_TRUE(t) << name;
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the widget's centre: (100,
        // 200) and (300, 260) give (200, 230).
        const auto corners =
            RectTransformUtility::ScreenCorners(*t->gameObject().GetComponent<RectTransform>());
        input.Click((corners[0] + corners[2]) * 0.5f);
        w.world.StepFrames(2);
    }

    test::ServerWorld w;
    Canvas* canvas = Canvas::Create("MainCanvas");
    test::UiInput input{w.world};
    Role* hero = nullptr;
};

TEST_F(ControlsInMatch, ThePauseKeyLeadsToTheControlsWhereANewBombKeyLaysBombs) {
    ASSERT_TRUE(hero);
    // Taken once as a reference and read again after the taps, so the sizes below count over the
    // whole test.
    const auto& bombs = w.Sent<MsgSetBomb>(MsgDefine::SetBomb);
    UIManager& ui = UIManager::Instance();
    Tap(KeyCode::P);
    DlgMenu* menu = ui.GetDialog<DlgMenu>();
    ASSERT_TRUE(menu) << "the pause key opened the menu";
    EXPECT_EQ(Time::timeScale(), 0) << "and paused the match";

    Click(menu, "BtnControls");
    DlgControls* page = ui.GetDialog<DlgControls>();
    ASSERT_TRUE(page);
    Button* bombKey = page->SlotButton(InputAction::Bomb, 0);
    ASSERT_TRUE(bombKey);
    const auto corners = RectTransformUtility::ScreenCorners(*bombKey->GetComponent<RectTransform>());
    input.Click((corners[0] + corners[2]) * 0.5f);
    Tap(KeyCode::L);
    EXPECT_EQ(InputBindings::Instance().Get(InputAction::Bomb).keys[0], KeyCode::L);
    Click(page, "BtnBack");
    Click(menu, "BtnContinue");
    // No key lays a bomb while the time scale is 0, so the match has to run again before the old
    // key's silence proves anything.
    ASSERT_FALSE(ui.GetDialog<DlgMenu>());
    ASSERT_GT(Time::timeScale(), 0);

    Tap(KeyCode::J);
    EXPECT_TRUE(bombs.empty()) << "the old key lays nothing";
    Tap(KeyCode::L);
    EXPECT_EQ(bombs.size(), 1u) << "the new key lays the bomb";
}

TEST_F(ControlsInMatch, KeysOneToThreeBuyTheShortcutItemsDuringPlayOnly) {
    ASSERT_TRUE(hero);
    ASSERT_TRUE(UIManager::Instance().GetDialog<DlgShortcutKey>()) << "the match shows the bar";
    UserDataMgr& user = UserDataMgr::Instance();
    user.setGoldAmount(5000);
    // The third pair uses the keypad, so both the number row and the keypad digits are covered.
    const std::pair<KeyCode, MAP_ITEM> keys[] = {{KeyCode::Alpha1, MAP_ITEM::ITEM_SHOE},
                                                 {KeyCode::Alpha2, MAP_ITEM::ITEM_BOMB},
                                                 {KeyCode::Keypad3, MAP_ITEM::ITEM_BOMB_LEN}};
    for (const auto& [key, item] : keys) {
        SCOPED_TRACE(EnumName(key));
        // Read anew in each round, because the purchase before has already lowered the gold.
        const int gold = user.goldAmount();
        const int price = GameFunc::GetItemPrice(item);
        const int held = hero->CountItem(item);
        Tap(key);
        EXPECT_EQ(user.goldAmount(), gold - price);
        EXPECT_EQ(hero->CountItem(item), held + 1) << "the host granted it";
    }

    Tap(KeyCode::P);
    ASSERT_TRUE(UIManager::Instance().GetDialog<DlgMenu>());
    const int gold = user.goldAmount();
    // This key bought a shoe above, so unchanged gold here is due to the open menu.
    Tap(KeyCode::Alpha1);
    EXPECT_EQ(user.goldAmount(), gold) << "nothing bought under the menu";
}

}  // namespace
}  // namespace bg
