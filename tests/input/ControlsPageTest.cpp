// Rebinding: the controls page changes a key by the next key pressed, shows what plays two actions,
// resets to the shipped controls, and every change is stored; a stored table read back plays through
// the pad, and a damaged or unknown entry is refused with the defaults kept. The start menu's key
// hints follow the device played last.
#include <nlohmann/json.hpp>

#include "PadFixture.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "input/ControlTexts.h"
#include "input/DlgControls.h"
#include "input/DlgJoystick.h"
#include "input/InputBindings.h"
#include "input/KeyHints.h"
#include "ui/DlgMenu.h"

namespace bg {
namespace {

using test::Raised;
using test::UiInput;
using Type = InputEvent::Type;
using A = InputAction;

// Drives the controls page with clicks, keys and controller buttons, and checks that a change
// arrives in the shared InputBindings, in the stored preferences and in what the pad and the hints
// make of it. A click on a slot starts a capture, and the next accepted key or button ends it and
// is bound. The page pointer stays null until a test opens the page, so ClickSlot may be called
// only after that. The bindings and preferences are reached through global access, so a test that
// needs the defaults or the stored string puts them in place itself.
class ControlsPage : public test::PadFixture {
protected:
    // Down and up go in separate frames, so the button is seen as held for one frame before it is
    // released.
    void TapPad(PadButton button) {
        input.Frame({UiInput::PadButtonEvent(Type::PadButtonDown, button)});
        input.Frame({UiInput::PadButtonEvent(Type::PadButtonUp, button)});
    }
    // The slot number picks one of the action's two keys, 0 or 1, or its controller button with
    // kPadSlot.
    void ClickSlot(A action, size_t slot) {
        Button* b = page->SlotButton(action, slot);
        ASSERT_TRUE(b);
        input.Click(CentreOf(b->gameObject()));
    }
    static InputBindings& Bindings() { return InputBindings::Instance(); }

    DlgControls* page = nullptr;
};

TEST_F(ControlsPage, TheMenusControlsButtonOpensItAndBackReturnsToTheMenu) {
    DlgMenu* menu = Open<DlgMenu>();
    ASSERT_TRUE(menu);
    input.Click(CentreOf(menu->GetTransformByInfo("BtnControls")->gameObject()));
    page = UIManager::Instance().GetDialog<DlgControls>();
    ASSERT_TRUE(page) << "opened from the menu";
    EXPECT_TRUE(page->MissingWidgets().empty());
    // The focus is read after a further frame, here and again after Back.
    input.Frame();
    EXPECT_EQ(UIManager::Instance().keyFocus().focusedDialog(), page);
    input.Click(CentreOf(page->GetTransformByInfo("BtnBack")->gameObject()));
    input.Frame();
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgControls>());
    // The menu stayed open beneath the page, so it gets the focus back without being opened again.
    EXPECT_EQ(UIManager::Instance().keyFocus().focusedDialog(), menu);
}

TEST_F(ControlsPage, ANewKeyIsStoredReadBackAndPlaysThroughThePad) {
    page = Open<DlgControls>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->SlotText(A::Bomb, 0), "J");
    ClickSlot(A::Bomb, 0);
    EXPECT_TRUE(page->isCapturing());
    EXPECT_EQ(page->promptText(), ControlTexts::PressKeyFor(A::Bomb, false));
    input.TapKey(KeyCode::L);
    EXPECT_FALSE(page->isCapturing());
    EXPECT_EQ(page->SlotText(A::Bomb, 0), "L");

    // Stored in the preferences file at once, and read back from it.
    Prefs::DeleteAll();
    // DeleteAll has dropped the values held in memory, so the string parsed next must come from
    // the file in the data directory.
    Prefs::Load(world.dataDir());
    const auto stored = nlohmann::json::parse(Prefs::GetString(InputBindings::kPrefsKey));
    // Both slots are written although one changed: L replaces J in slot 0, and Space stays in slot
    // 1.
    EXPECT_EQ(stored["Bomb"]["keys"], nlohmann::json({"L", "Space"}));
    Bindings().FromJson("");
    // The table has to be back at its defaults here, or the L found after Load could simply be the
    // one still in memory.
    ASSERT_EQ(Bindings().Get(A::Bomb), InputBindings::Default(A::Bomb));
    Bindings().Load();
    EXPECT_EQ(Bindings().Get(A::Bomb).keys[0], KeyCode::L);

    // The page is closed before the pad is played, because an open dialog takes the keys for
    // itself.
    page->CloseDialog();
    Open<DlgJoystick>();
    input.TapKey(KeyCode::L);
    EXPECT_EQ(events.Take(), (Raised{"fire1 down", "fire1 up"}));
    input.TapKey(KeyCode::J);
    EXPECT_TRUE(events.Take().empty()) << "the old key no longer bombs";
    input.TapKey(KeyCode::Space);
    EXPECT_EQ(events.Take(), (Raised{"fire1 down", "fire1 up"})) << "the other slot still does";
}

TEST_F(ControlsPage, TheKeysThatLeadThereAreNotTakenAndEscapeOnlyCancels) {
    page = Open<DlgControls>();
    ASSERT_TRUE(page);
    DialogFocus& focus = UIManager::Instance().keyFocus();
    ASSERT_EQ(focus.focused(), page->SlotButton(A::Up, 0)) << "the focus starts on the first slot";
    // The same Return presses the button and starts the capture, so the capture must begin with
    // the next key press, or Up would be bound to Return at once.
    input.TapKey(KeyCode::Return);
    ASSERT_TRUE(page->isCapturing()) << "the focused slot was pressed";
    EXPECT_EQ(Bindings().Get(A::Up).keys[0], KeyCode::W) << "the Return that pressed it is not the new key";

    input.TapKey(KeyCode::Tab);
    // The down arrow normally moves the focus, but during a capture it is bound like other keys,
    // even though Down uses it by default too.
    input.TapKey(KeyCode::DownArrow);
    EXPECT_EQ(focus.focused(), page->SlotButton(A::Up, 0)) << "the focus stays while waiting";
    EXPECT_EQ(Bindings().Get(A::Up).keys[0], KeyCode::DownArrow) << "Tab is refused; the next key counts";

    input.TapKey(KeyCode::Return);
    ASSERT_TRUE(page->isCapturing());
    // Press and release are sent apart instead of with TapKey, because TakesEscape has to be asked
    // in the frame in which Escape goes down.
    input.Frame({UiInput::Key(Type::KeyDown, KeyCode::Escape)});
    EXPECT_TRUE(focus.TakesEscape()) << "Escape asks nothing else";
    input.Frame({UiInput::Key(Type::KeyUp, KeyCode::Escape)});
    EXPECT_FALSE(page->isCapturing());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgControls>()) << "still open";
    EXPECT_EQ(Bindings().Get(A::Up).keys[0], KeyCode::DownArrow);

    ClickSlot(A::Up, 1);
    input.TapKey(KeyCode::Delete);
    EXPECT_EQ(Bindings().Get(A::Up).keys[1], KeyCode::None) << "Delete empties the slot";
    EXPECT_EQ(page->SlotText(A::Up, 1), "–");
}

TEST_F(ControlsPage, SharedKeysShowInRedUntilResetToDefaults) {
    page = Open<DlgControls>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->SlotInConflict(A::Up, 0));
    EXPECT_EQ(page->promptText(), ControlTexts::Idle());
    ClickSlot(A::Bomb, 0);
    // W is already Up's first key, so this one change marks two slots. A shared key is accepted
    // and shown, not refused.
    input.TapKey(KeyCode::W);
    EXPECT_TRUE(page->SlotInConflict(A::Bomb, 0));
    EXPECT_TRUE(page->SlotInConflict(A::Up, 0));
    EXPECT_FALSE(page->SlotInConflict(A::Bomb, 1)) << "Space plays only the bomb";
    // The list names the other actions that share a key or button, not the action asked about.
    EXPECT_EQ(Bindings().Conflicts(A::Up), std::vector<A>{A::Bomb});
    // The prompt names Up before Bomb, although Bomb was the action just changed.
    EXPECT_EQ(page->promptText(), "W plays both Up and Bomb.");

    // A controller button shared as well.
    input.Frame({UiInput::PadConnect()});
    ClickSlot(A::Pause, DlgControls::kPadSlot);
    EXPECT_EQ(page->promptText(), ControlTexts::PressKeyFor(A::Pause, true));
    input.TapKey(KeyCode::K);
    EXPECT_TRUE(page->isCapturing()) << "a key does not bind a controller slot";
    // Y belongs to the second shortcut item by default, so giving it to Pause puts that item's
    // controller slot in conflict.
    TapPad(PadButton::Y);
    EXPECT_EQ(Bindings().Get(A::Pause).padButton, PadButton::Y);
    EXPECT_TRUE(page->SlotInConflict(A::Shortcut2, DlgControls::kPadSlot));

    input.Click(CentreOf(page->GetTransformByInfo("BtnReset")->gameObject()));
    // Bomb and Pause were both changed above, so the loop compares the whole table with the
    // defaults and not just one action.
    for (A action : EnumValues<A>()) {
        EXPECT_EQ(Bindings().Get(action), InputBindings::Default(action)) << EnumName(action);
        for (size_t slot = 0; slot < DlgControls::kSlots; ++slot)
            EXPECT_FALSE(page->SlotInConflict(action, slot)) << EnumName(action) << slot;
    }
    EXPECT_EQ(page->promptText(), ControlTexts::Idle());
    // The reset writes the default table out as JSON, so the stored string matches the table in
    // memory.
    EXPECT_EQ(Prefs::GetString(InputBindings::kPrefsKey), Bindings().ToJson()) << "the reset is stored";
}

TEST_F(ControlsPage, ADamagedOrUnknownEntryIsRefusedAndTheDefaultsKept) {
    struct Case {
        const char* name;
        const char* stored;
        KeyCode bombKey;  // what the bomb's first key is afterwards
        // True expects exactly one warning, false expects none.
        bool logged;
    };
    // An entry is taken whole or not at all: the unknown button row has a good key L, yet the bomb
    // keeps J. Entries are judged singly, so the good Bomb entry beside the unknown Jump still
    // counts. The first row gives the bomb the X button that an item has by default, and that
    // sharing is no reason for a refusal or a warning.
    const Case cases[] = {
        {"good", R"({"Bomb": {"keys": ["L", "None"], "pad": "X"}})", KeyCode::L, false},
        {"not JSON", "{\"Bomb\": ", KeyCode::J, true},
        {"not an object", "[1, 2]", KeyCode::J, true},
        {"unknown action beside a good one",
         R"({"Jump": {"keys": ["L", "None"], "pad": "X"}, "Bomb": {"keys": ["L", "None"], "pad": "X"}})",
         KeyCode::L, true},
        {"unknown key", R"({"Bomb": {"keys": ["Nope", "None"], "pad": "A"}})", KeyCode::J, true},
        {"a key short", R"({"Bomb": {"keys": ["L"], "pad": "A"}})", KeyCode::J, true},
        {"a number for a key", R"({"Bomb": {"keys": [106, "None"], "pad": "A"}})", KeyCode::J, true},
        {"a reserved key", R"({"Bomb": {"keys": ["Escape", "None"], "pad": "A"}})", KeyCode::J, true},
        {"unknown button", R"({"Bomb": {"keys": ["L", "None"], "pad": "Z"}})", KeyCode::J, true},
        {"not an entry", R"({"Bomb": 5})", KeyCode::J, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the warnings of one row are not counted in the next.
        test::LogCapture log;
        Prefs::SetString(InputBindings::kPrefsKey, c.stored);
        // Load must start from the defaults: the first row leaves the bomb on L, and the second
        // expects J again after its text is refused.
        Bindings().Load();
        EXPECT_EQ(Bindings().Get(A::Bomb).keys[0], c.bombKey);
        EXPECT_EQ(Bindings().Get(A::Up), InputBindings::Default(A::Up)) << "the others keep their defaults";
        EXPECT_EQ(log.Count(LogType::Warning), c.logged ? 1u : 0u);
    }
}

TEST_F(ControlsPage, KeyHintsFollowTheDevicePlayedLastAndTheKeysBound) {
    auto tmpl = Resources::LoadTemplate("UIPrefabs/DlgStartMenu");
    ASSERT_TRUE(tmpl);
    SceneObject* menu = Instantiate(*tmpl, &canvas->transform());
    EXPECT_TRUE(menu->GetComponentInChildren<KeyHints>()) << "the start menu carries the hints";
    // Removed at once, so the hints under test below are the ones on the plain line.
    world.engine().DestroyImmediate(menu);

    SceneObject* line = SceneObject::Create("Hints", &canvas->transform());
    line->AddComponent<RectTransform>();
    // The hints write into the Text on their own object, so the line needs both components.
    const Text* text = line->AddComponent<Text>();
    KeyHints* hints = line->AddComponent<KeyHints>();
    input.Frame();
    EXPECT_EQ(hints->shownDevice(), InputDevice::Keyboard) << "the keyboard's until another plays";
    EXPECT_EQ(text->text(),
              "Move: W A S D or arrows    Bomb: J or Space    Fire 2: K    Items: 1 2 3    "
              "Pause: P    Quit: Esc");

    input.Frame({UiInput::PadConnect()});
    TapPad(PadButton::X);
    EXPECT_EQ(text->text(),
              "Move: left stick or d-pad    Bomb: A    Fire 2: B    Items: X Y RB    Pause: Start");

    input.Frame({UiInput::Finger(Type::TouchDown, 0, {100, 100})});
    input.Frame({UiInput::Finger(Type::TouchUp, 0, {100, 100})});
    EXPECT_EQ(hints->shownDevice(), InputDevice::Touch);
    // The touch came last before this click, so a mouse that counted as a device would show up
    // here as a change from Touch.
    input.Click({900, 900});
    EXPECT_EQ(hints->shownDevice(), InputDevice::Touch) << "the mouse changes nothing";

    // Q appears in none of the hints, yet pressing it is enough to bring back the keyboard's text.
    input.TapKey(KeyCode::Q);
    // Changed directly in the table and not through the page, so the hints must notice the new key
    // by themselves in the next frame.
    Bindings().SetKey(A::Bomb, 0, KeyCode::L);
    input.Frame();
    EXPECT_NE(text->text().find("Bomb: L or Space"), std::string::npos) << text->text();
}

}  // namespace
}  // namespace bg
