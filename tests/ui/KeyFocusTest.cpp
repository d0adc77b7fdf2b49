// Menus without a mouse: the topmost dialog has a visible focus that the arrow keys, Tab and a
// controller's d-pad move through its controls; Return, Space and A press the focused one; Escape and
// B press its close button. Checked on a small dialog, then through every dialog template.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "UiInput.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "ui/DialogFocus.h"
#include "ui/DlgBase.h"
#include "ui/UIManager.h"

namespace bg {

// Feeds made-up key and controller events into the interface frame by frame, then reads the
// outcome from the UI manager's DialogFocus and from a log of pressed buttons. Two tests use a
// small hand-built dialog whose positions make each move predictable. The last one puts every
// catalogued template on the canvas in turn and checks the same rules without knowing its layout.
// The topmost dialog decides who gets the keys, so a dialog left behind by one step would change
// the next.
class DlgKeyFixture : public DlgBase {
    BG_COMPONENT(DlgKeyFixture)
public:
    // Has to be called before the dialog's first frame, because that is when the starting focus is
    // chosen.
    void setDefaultFocus(std::string path) { m_defaultFocus = std::move(path); }
};
BG_REGISTER_COMPONENT(DlgKeyFixture, DlgBase)

class DlgSteersFixture : public DlgBase {
    BG_COMPONENT(DlgSteersFixture)
public:
    // Declines the focus yet claims the keys, so while it is on top no dialog has the focus, not
    // even one beneath it.
    bool TakesKeyFocus() const override { return false; }
    bool SteersWithKeys() const override { return true; }
};
BG_REGISTER_COMPONENT(DlgSteersFixture, DlgBase)

// Writes down the name of each button of its object that is pressed.
class ClickLog : public Component {
    BG_COMPONENT(ClickLog)
public:
    // Shared by all instances, so presses in different dialogs land in one list in the order they
    // happen.
    static inline std::vector<std::string> clicks;
    void OnClick() {
        // The parent's name tells same-named buttons of two dialogs apart, as in "Above/BtnOK" and
        // "Below/BtnOK".
        clicks.push_back(transform().parent()->gameObject().name() + "/" + gameObject().name());
    }
};
BG_REGISTER_COMPONENT(ClickLog, Component)

namespace {

using Type = InputEvent::Type;

class KeyFocus : public ::testing::Test {
protected:
    KeyFocus() {
        // The log is static and would otherwise still hold the presses of the test before.
        ClickLog::clicks.clear();
        InputEvent e;
        // The controller is connected in a frame of its own, before a test sends the first pad
        // button.
        e.type = Type::PadConnected;
        input.Frame({e});
    }
    static InputEvent Key(KeyCode key, Type type = Type::KeyDown) { return test::UiInput::Key(type, key); }
    static InputEvent Pad(PadButton button, Type type = Type::PadButtonDown) {
        InputEvent e;
        e.type = type;
        e.padButton = button;
        return e;
    }
    // A key or button pressed and let go over two frames.
    void Tap(const InputEvent& down) {
        // Press and release go into separate frames, so that the next Tap counts as a new press.
        // The release is a copy of the press with its type changed: KeyDown becomes KeyUp and any
        // other type becomes PadButtonUp, so pass down events here.
        input.Frame({down});
        InputEvent up = down;
        up.type = down.type == Type::KeyDown ? Type::KeyUp : Type::PadButtonUp;
        input.Frame({up});
    }
    DialogFocus& focus() { return UIManager::Instance().keyFocus(); }
    std::string Focused() {
        const Selectable* s = focus().focused();
        // Without a focus the name is "none", so a comparison fails with a readable message
        // instead of following a null pointer.
        return s ? s->gameObject().name() : "none";
    }

    // Declared before canvas and input, which are initialised after it and need it to exist.
    test::TestWorld world;
    Canvas* canvas = Canvas::Create("MainCanvas");
    test::UiInput input{world};
};

// OK and Other side by side, a toggle under them, the close button top right.
struct SmallDialog {
    // The widgets belong to the scene under the canvas; this struct just keeps pointers to them.
    // The order of creation fixes the child indices: BtnOK 0, BtnOther 1, BtnClose 2, Sound 3.
    explicit SmallDialog(Transform& canvas, const std::string& name = "Small") {
        SceneObject* root = test::AddUiWidget(canvas, name, {0, 0}, {800, 600});
        dlg = root->AddComponent<DlgKeyFixture>();
        // The name bound here hides the constructor's parameter inside the loop. Y grows upwards,
        // so BtnClose at 250 stands highest.
        for (auto [name, at] : {std::pair{"BtnOK", Vector2(-150, 0)}, std::pair{"BtnOther", Vector2(150, 0)},
                                std::pair{"BtnClose", Vector2(350, 250)}}) {
            SceneObject* go = test::AddUiWidget(root->transform(), name, at, {200, 100});
            go->AddComponent<Button>()->onClick += {go->AddComponent<ClickLog>(), &ClickLog::OnClick};
        }
        SceneObject* sound = test::AddUiWidget(root->transform(), "Sound", {0, -200}, {100, 100});
        // The checkmark is made before the Toggle component is added, so the toggle finds it in
        // place.
        test::AddUiWidget(sound->transform(), "Checkmark", {0, 0}, {60, 60});
        toggle = sound->AddComponent<Toggle>();
    }
    DlgKeyFixture* dlg = nullptr;
    Toggle* toggle = nullptr;
    std::vector<std::string>& clicks = ClickLog::clicks;
};

TEST_F(KeyFocus, KeysAndAControllerMoveTheFocusAndPressAndEscapePressesTheCloseButton) {
    SmallDialog small(canvas->transform());
    small.dlg->setDefaultFocus("BtnOther");
    input.Frame();
    EXPECT_EQ(Focused(), "BtnOther") << "the focus starts on the default control";
    EXPECT_TRUE(FindWidget(focus().focused()->gameObject(), "KeyFocus")) << "and shows an outline";

    Tap(Key(KeyCode::LeftArrow));
    EXPECT_EQ(Focused(), "BtnOK");
    // Child 1 is BtnOther, which has just lost the focus and must have lost its outline too.
    EXPECT_FALSE(FindWidget(small.dlg->gameObject().transform().GetChild(1)->gameObject(), "KeyFocus"))
        << "one outline, on the focused control";
    Tap(Key(KeyCode::LeftArrow));
    EXPECT_EQ(Focused(), "BtnOK") << "nothing further that way";
    Tap(Key(KeyCode::DownArrow));
    EXPECT_EQ(Focused(), "Sound");
    // BtnOK and BtnOther lie equally far to either side of Sound, so the check leaves open which
    // of them Up picks.
    Tap(Pad(PadButton::DPadUp));
    EXPECT_NE(Focused(), "Sound") << "the d-pad moves it too";
    Tap(Pad(PadButton::DPadRight));
    EXPECT_EQ(Focused(), "BtnOther");

    Tap(Key(KeyCode::Return));
    Tap(Key(KeyCode::Space));
    Tap(Pad(PadButton::A));
    EXPECT_EQ(small.clicks, (std::vector<std::string>{"Small/BtnOther", "Small/BtnOther", "Small/BtnOther"}));

    // Tab goes through all four in reading order (Close stands highest) and comes round; Shift+Tab
    // goes back.
    std::vector<std::string> order;
    // Starting on BtnOther, five Tabs over four controls go on to Sound, wrap to BtnClose and end
    // on Sound again.
    for (int i = 0; i < 5; ++i) {
        Tap(Key(KeyCode::Tab));
        order.push_back(Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Sound", "BtnClose", "BtnOK", "BtnOther", "Sound"}));
    // Shift goes down in an earlier frame and up in a later one, so it is held for the whole Tab.
    // From Sound that leads back to BtnOther.
    input.Frame({Key(KeyCode::LeftShift)});
    Tap(Key(KeyCode::Tab));
    input.Frame({Key(KeyCode::LeftShift, Type::KeyUp)});
    EXPECT_EQ(Focused(), "BtnOther");

    Tap(Key(KeyCode::Tab));
    ASSERT_EQ(Focused(), "Sound");
    const bool wasOn = small.toggle->isOn();
    Tap(Key(KeyCode::Return));
    EXPECT_NE(small.toggle->isOn(), wasOn) << "pressing a toggle switches it";

    small.clicks.clear();
    // Not sent through Tap, because TakesEscape has to be asked after the press and before the
    // release.
    input.Frame({Key(KeyCode::Escape)});
    EXPECT_TRUE(focus().TakesEscape()) << "so Escape does not also ask to quit";
    input.Frame({Key(KeyCode::Escape, Type::KeyUp)});
    Tap(Pad(PadButton::B));
    EXPECT_EQ(small.clicks, (std::vector<std::string>{"Small/BtnClose", "Small/BtnClose"}));
}

TEST_F(KeyFocus, TheTopmostDialogHasTheFocusAndAPadAboveItKeepsTheKeysForTheGame) {
    SmallDialog below(canvas->transform(), "Below");
    // Created last on the same canvas, which puts it on top.
    SmallDialog above(canvas->transform(), "Above");
    input.Frame();
    EXPECT_EQ(focus().focusedDialog(), above.dlg);
    EXPECT_EQ(Focused(), "BtnOK") << "without a default, the first control in reading order but Close";
    Tap(Key(KeyCode::Return));
    EXPECT_EQ(ClickLog::clicks, std::vector<std::string>{"Above/BtnOK"}) << "not the one below";

    SceneObject* pad = test::AddUiWidget(canvas->transform(), "Pad", {0, 0}, {100, 100});
    pad->AddComponent<DlgSteersFixture>();
    input.Frame();
    EXPECT_FALSE(focus().focusedDialog());
    Tap(Key(KeyCode::Escape));
    EXPECT_FALSE(focus().TakesEscape());
    // Still the single entry from before: Escape pressed no close button in either dialog beneath
    // the pad.
    EXPECT_EQ(ClickLog::clicks, std::vector<std::string>{"Above/BtnOK"});
}

TEST_F(KeyFocus, EveryDialogTemplateIsSteeredByKeysAndByAController) {
    ASSERT_FALSE(DialogCatalog::All().empty());
    for (const DialogClass& d : DialogCatalog::All()) {
        // Adds the dialog's name to each failure inside this pass of the loop.
        SCOPED_TRACE(d.name);
        auto tmpl = Resources::LoadTemplate(d.templatePath);
        ASSERT_TRUE(tmpl) << d.templatePath;
        SceneObject* go = Instantiate(*tmpl, &canvas->transform());
        DlgBase* dlg = go->GetComponent<DlgBase>();
        ASSERT_TRUE(dlg);
        input.Frame();
        input.Frame();  // what the dialog's first frames enable or disable
        // A dialog that declines the focus must not get it. Each way out of this pass destroys the
        // object first, so that it cannot lie on the canvas beside the next template.
        if (!dlg->TakesKeyFocus()) {
            EXPECT_NE(focus().focusedDialog(), dlg);
            world.engine().DestroyImmediate(go);
            continue;
        }
        EXPECT_EQ(focus().focusedDialog(), dlg);
        const std::vector<Selectable*> controls = DialogFocus::Controls(*dlg);
        if (controls.empty()) {
            // The streamed message is evaluated only when the check fails, and then focused() is
            // not null, so following it there is valid.
            EXPECT_FALSE(focus().focused()) << focus().focused()->gameObject().name();
            world.engine().DestroyImmediate(go);
            continue;
        }
        const auto isControl = [&](const Selectable* s) {
            return std::find(controls.begin(), controls.end(), s) != controls.end();
        };
        Selectable* start = focus().focused();
        ASSERT_TRUE(start);
        EXPECT_TRUE(FindWidget(start->gameObject(), "KeyFocus")) << "a visible focus";
        // The default is held to only if the dialog names one, the path leads to an object and
        // that object is among the usable controls. Otherwise any starting control is accepted.
        if (Transform* byDefault = dlg->GetTransformByInfo(dlg->defaultFocus());
            !dlg->defaultFocus().empty() && byDefault &&
            isControl(byDefault->gameObject().GetComponent<Selectable>())) {
            EXPECT_EQ(start->gameObject().name(), dlg->defaultFocus());
        }

        std::set<const Selectable*> seen;
        for (size_t i = 0; i < controls.size(); ++i) {
            // The focus is recorded before each Tab, so the start counts as well. With four
            // controls, four Tabs record four different ones and the last Tab returns to the
            // start.
            seen.insert(focus().focused());
            Tap(Key(KeyCode::Tab));
        }
        EXPECT_EQ(seen.size(), controls.size()) << "Tab reaches every control";
        EXPECT_EQ(focus().focused(), start) << "and comes round";

        for (const bool keys : {true, false}) {
            bool moved = false;
            const std::pair<KeyCode, PadButton> ways[] = {{KeyCode::UpArrow, PadButton::DPadUp},
                                                          {KeyCode::DownArrow, PadButton::DPadDown},
                                                          {KeyCode::LeftArrow, PadButton::DPadLeft},
                                                          {KeyCode::RightArrow, PadButton::DPadRight}};
            // The second round gives each direction another try from a new place: Up does nothing
            // on the top control, but can move once Down has been pressed. One move in the eight
            // taps is enough, and each tap must leave the focus on a control.
            for (int round = 0; round < 2; ++round)
                for (const auto& [key, button] : ways) {
                    const Selectable* before = focus().focused();
                    Tap(keys ? Key(key) : Pad(button));
                    EXPECT_TRUE(isControl(focus().focused())) << (keys ? "keys" : "d-pad");
                    moved = moved || focus().focused() != before;
                }
            // With a single control there is nowhere to move to.
            if (controls.size() > 1) {
                EXPECT_TRUE(moved) << (keys ? "the arrows" : "the d-pad") << " move the focus";
            }
        }
        world.engine().DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace bg
