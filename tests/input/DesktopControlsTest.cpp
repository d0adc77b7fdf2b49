// The keyboard and game controllers steer the open pad through the same events as its touches, and
// neither cancels the other unexpectedly.
#include "PadFixture.h"
#include "engine/Time.h"
#include "input/DlgJoystick.h"
#include "ui/DlgConfirm.h"

namespace bg {
namespace {

using test::PadEvents;
using test::Raised;
using test::UiInput;
using Type = InputEvent::Type;

// Opens the pad, feeds it key, controller and touch input, and compares the direction and fire
// events it raises, in order, with the expected list. Events collect in the fixture until Take
// returns and removes them, so a call whose result is ignored clears the list for the next check.
// Keys and controller input go through input.Frame, which also lets the pad look at what is still
// held, while touches are passed straight to the pad's pointer methods. Keys, controller and touch
// compete for one direction, and a change raises an up for the old one before the down for the new
// one.
class DesktopControls : public test::PadFixture {
protected:
    void SetUp() override {
        pad = Open<DlgJoystick>();
        ASSERT_TRUE(pad);
    }
    static InputEvent Key(Type type, KeyCode key) { return UiInput::Key(type, key); }
    static InputEvent Pad(Type type, PadButton button) {
        InputEvent e;
        e.type = type;
        e.padButton = button;
        return e;
    }
    // An axis keeps its last value until another event changes it, so a stick stays tilted over
    // later frames without being sent again.
    static InputEvent Axis(PadAxis axis, float value) {
        InputEvent e;
        e.type = Type::PadAxisMoved;
        e.padAxis = axis;
        e.value = value;
        return e;
    }
    // Takes the events of the connecting frame away, so that the tests compare just what their own
    // input raises.
    void ConnectPad() {
        InputEvent e;
        e.type = Type::PadConnected;
        input.Frame({e});
        events.Take();
    }
    static PointerEventData At(Vector2 p) {
        PointerEventData e;
        e.position = p;
        return e;
    }

    DlgJoystick* pad = nullptr;
};

// One key and the unit direction it must steer in; each of these becomes a test of its own.
struct KeyCase {
    KeyCode key;
    Vector2 direction;
};

class DirectionKeys : public DesktopControls, public ::testing::WithParamInterface<KeyCase> {};

// The first frame raises down and press together, a frame with the key held raises press alone,
// and the release raises up with no further press.
TEST_P(DirectionKeys, DownPressWhileHeldAndUpOnRelease) {
    const auto [key, dir] = GetParam();
    input.Frame({Key(Type::KeyDown, key)});
    EXPECT_EQ(events.Take(), (Raised{PadEvents::Dir("down", dir), PadEvents::Dir("press", dir)}));
    input.Frame();
    EXPECT_EQ(events.Take(), (Raised{PadEvents::Dir("press", dir)}));
    input.Frame({Key(Type::KeyUp, key)});
    EXPECT_EQ(events.Take(), (Raised{PadEvents::Dir("up", dir)}));
    input.Frame();
    EXPECT_TRUE(events.Take().empty());
}

INSTANTIATE_TEST_SUITE_P(PadKeysAndAliases, DirectionKeys,
                         ::testing::Values(KeyCase{KeyCode::A, {-1, 0}}, KeyCase{KeyCode::D, {1, 0}},
                                           KeyCase{KeyCode::W, {0, 1}}, KeyCase{KeyCode::S, {0, -1}},
                                           KeyCase{KeyCode::LeftArrow, {-1, 0}},
                                           KeyCase{KeyCode::RightArrow, {1, 0}},
                                           KeyCase{KeyCode::UpArrow, {0, 1}},
                                           KeyCase{KeyCode::DownArrow, {0, -1}}),
                         [](const auto& info) { return std::string(EnumName(info.param.key)); });

// The keys are sent as S, W, D, but D wins since the pad ranks keys of one frame as A, D, W, S.
// With D released, W comes before S. The A pressed in a later frame then takes over from W.
TEST_F(DesktopControls, KeysPressedInOneFrameCountInTheOrderADWS) {
    input.Frame(
        {Key(Type::KeyDown, KeyCode::S), Key(Type::KeyDown, KeyCode::W), Key(Type::KeyDown, KeyCode::D)});
    EXPECT_EQ(events.Take(), (Raised{"down(1,0)", "press(1,0)"}));
    input.Frame({Key(Type::KeyUp, KeyCode::D)});
    EXPECT_EQ(events.Take(), (Raised{"up(1,0)", "down(0,1)", "press(0,1)"})) << "W comes next";
    input.Frame({Key(Type::KeyDown, KeyCode::A)});
    EXPECT_EQ(events.Take(), (Raised{"up(0,1)", "down(-1,0)", "press(-1,0)"}));
}

TEST_F(DesktopControls, TheLatestKeySteersAndReleasingItGoesBackToTheOneStillHeld) {
    input.Frame({Key(Type::KeyDown, KeyCode::D)});
    // W ranks after D when both come in one frame, so its win here shows that a later press goes
    // before that ranking.
    input.Frame({Key(Type::KeyDown, KeyCode::W)});
    events.Take();
    input.Frame({Key(Type::KeyUp, KeyCode::W)});
    EXPECT_EQ(events.Take(), (Raised{"up(0,1)", "down(1,0)", "press(1,0)"}));
}

TEST_F(DesktopControls, AKeyWinsOverAHeldTouchAndHandsItBack) {
    pad->OnPointerDown(At({300, 300}));
    // The direction is the distance from where the finger went down, not a unit vector: 260 - 300
    // gives -40. It is raised by the drag call itself, without a frame.
    pad->OnDrag(At({260, 300}));
    EXPECT_EQ(events.Take(), (Raised{"down(-40,0)", "press(-40,0)"}));
    // A resting touch raises no press in an idle frame, unlike a held key.
    input.Frame();
    EXPECT_TRUE(events.Take().empty()) << "no key: the touch keeps steering";

    input.Frame({Key(Type::KeyDown, KeyCode::D)});
    EXPECT_EQ(events.Take(), (Raised{"up(-40,0)", "down(1,0)", "press(1,0)"}));
    // The drag raises nothing but is remembered, so the release of D resumes at 250 - 300 = -50
    // and not at the old -40.
    pad->OnDrag(At({250, 300}));
    EXPECT_TRUE(events.Take().empty()) << "the key holds the direction";

    input.Frame({Key(Type::KeyUp, KeyCode::D)});
    EXPECT_EQ(events.Take(), (Raised{"up(1,0)", "down(-50,0)", "press(-50,0)"})) << "the touch steers again";

    // A touch let go while a key holds: the key's release ends it all.
    input.Frame({Key(Type::KeyDown, KeyCode::S)});
    pad->OnPointerUp(At({250, 300}));
    // Clears what the switch from touch to S raised, so that the last check sees the release
    // alone. It must hold no down for the touch, which has already ended.
    events.Take();
    input.Frame({Key(Type::KeyUp, KeyCode::S)});
    EXPECT_EQ(events.Take(), (Raised{"up(0,-1)"}));
}

TEST_F(DesktopControls, FireKeysAndSpace) {
    const std::pair<KeyCode, const char*> keys[] = {{KeyCode::J, "fire1"},
                                                    {KeyCode::Space, "fire1"},
                                                    {KeyCode::K, "fire2"},
                                                    {KeyCode::U, "fire3"},
                                                    {KeyCode::I, "fire4"}};
    // Both edges are compared for each key, since a fire key raises one event when it goes down
    // and another when it comes up.
    for (const auto& [key, fire] : keys) {
        input.KeyPress(key);
        EXPECT_EQ(events.Take(), (Raised{std::string(fire) + " down", std::string(fire) + " up"}))
            << EnumName(key);
    }
}

TEST_F(DesktopControls, NothingSteersWhileTheGameStandsStill) {
    Time::setTimeScale(0);
    input.Frame({Key(Type::KeyDown, KeyCode::W), Key(Type::KeyDown, KeyCode::J)});
    EXPECT_TRUE(events.Take().empty());
    Time::setTimeScale(1);
    // Time runs again before W is released, so the missing up is due to the down that was never
    // raised. J is still held in this frame and fires nothing, because firing needs a fresh press.
    input.Frame({Key(Type::KeyUp, KeyCode::W)});
    EXPECT_TRUE(events.Take().empty()) << "a key released meanwhile is not reported";
}

// The name becomes part of the test's name, which is why it has no spaces. The expected list is
// empty for a stick inside the dead zone.
struct StickCase {
    const char* name;
    Vector2 stick;
    Raised expected;
};

class ControllerStick : public DesktopControls, public ::testing::WithParamInterface<StickCase> {};

TEST_P(ControllerStick, TheLeftStickSteersFourWaysBeyondItsDeadZone) {
    ConnectPad();
    // Both axes arrive in one frame and the larger one decides: (-0.2, 0.8) steers up as (0, 1).
    // The tilt beyond the dead zone does not scale the result, and (0.3, 0.2) raises nothing.
    input.Frame({Axis(PadAxis::LeftX, GetParam().stick.x), Axis(PadAxis::LeftY, GetParam().stick.y)});
    EXPECT_EQ(events.Take(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PadSticks, ControllerStick,
                         ::testing::Values(StickCase{"DeadZone", {0.3f, 0.2f}, {}},
                                           StickCase{"Right", {0.9f, 0.1f}, {"down(1,0)", "press(1,0)"}},
                                           StickCase{"Up", {-0.2f, 0.8f}, {"down(0,1)", "press(0,1)"}},
                                           StickCase{"Left", {-0.7f, -0.2f}, {"down(-1,0)", "press(-1,0)"}},
                                           StickCase{"Down", {0.1f, -0.9f}, {"down(0,-1)", "press(0,-1)"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopControls, TheStickLetGoReportsUpAndTheDPadSteersToo) {
    ConnectPad();
    input.Frame({Axis(PadAxis::LeftX, 1)});
    // Back at 0 the stick raises up alone, so the list holds a single press, from the frame
    // before.
    input.Frame({Axis(PadAxis::LeftX, 0)});
    EXPECT_EQ(events.Take(), (Raised{"down(1,0)", "press(1,0)", "up(1,0)"}));

    input.Frame({Pad(Type::PadButtonDown, PadButton::DPadUp)});
    input.Frame({Pad(Type::PadButtonUp, PadButton::DPadUp)});
    EXPECT_EQ(events.Take(), (Raised{"down(0,1)", "press(0,1)", "up(0,1)"}));
}

TEST_F(DesktopControls, ControllerButtonsAAndBFireOneAndTwo) {
    ConnectPad();
    input.Frame({Pad(Type::PadButtonDown, PadButton::A)});
    input.Frame({Pad(Type::PadButtonUp, PadButton::A)});
    input.Frame({Pad(Type::PadButtonDown, PadButton::B)});
    input.Frame({Pad(Type::PadButtonUp, PadButton::B)});
    EXPECT_EQ(events.Take(), (Raised{"fire1 down", "fire1 up", "fire2 down", "fire2 up"}));
}

TEST_F(DesktopControls, AKeyWinsOverTheController) {
    ConnectPad();
    // The stick and the key arrive together, and the stick's direction never shows, not even as a
    // short down and up.
    input.Frame({Axis(PadAxis::LeftY, 1), Key(Type::KeyDown, KeyCode::A)});
    EXPECT_EQ(events.Take(), (Raised{"down(-1,0)", "press(-1,0)"}));
    input.Frame({Key(Type::KeyUp, KeyCode::A)});
    // The stick is still tilted from the first frame, so letting go of the key is enough for it to
    // steer.
    EXPECT_EQ(events.Take(), (Raised{"up(-1,0)", "down(0,1)", "press(0,1)"}));
}

TEST_F(DesktopControls, KeysTypedIntoATextFieldNeitherSteerNorFire) {
    Input::setTextInputActive(true);
    input.Frame({Key(Type::KeyDown, KeyCode::W), Key(Type::KeyDown, KeyCode::J)});
    // J is let go while typing and W is not, so afterwards W steers and no late fire event appears
    // for J.
    input.Frame({Key(Type::KeyUp, KeyCode::J)});
    EXPECT_TRUE(events.Take().empty());
    Input::setTextInputActive(false);
    // No new event is sent: the pad finds W still held and treats it as newly pressed, with a down
    // before the press.
    input.Frame();
    EXPECT_EQ(events.Take(), (Raised{"down(0,1)", "press(0,1)"}))
        << "a key still held steers once typing ends";
}

// A LAN match does not pause under the menu: the dialog's keys move its focus, not the bomber.
TEST_F(DesktopControls, ADialogOverTheRunningMatchTakesTheKeysAndTheBomberLetsGo) {
    input.Frame({Key(Type::KeyDown, KeyCode::W)});
    events.Take();
    auto* confirm = UIManager::Instance().OpenDialog<DlgConfirm>();
    ASSERT_TRUE(confirm);
    // The pad notices the dialog in the next frame, and its up keeps the bomber from walking on
    // while W is physically held.
    input.Frame();
    EXPECT_EQ(events.Take(), (Raised{"up(0,1)"})) << "the held key lets go as the dialog opens";
    // J would fire and the arrow would steer on the bare pad, so the empty list shows that neither
    // gets past the dialog.
    input.Frame({Key(Type::KeyDown, KeyCode::LeftArrow), Key(Type::KeyDown, KeyCode::J)});
    input.Frame({Key(Type::KeyUp, KeyCode::LeftArrow), Key(Type::KeyUp, KeyCode::J)});
    EXPECT_TRUE(events.Take().empty());
    confirm->CloseDialog();
    // W has been held since the start of the test, so closing the dialog brings its direction back
    // without another key press.
    input.Frame();
    EXPECT_EQ(events.Take(), (Raised{"down(0,1)", "press(0,1)"})) << "a key still held steers again";
}

}  // namespace
}  // namespace bg
