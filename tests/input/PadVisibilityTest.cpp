// The touch controls fit the device: they fade out after a few seconds of keyboard or controller
// play, come back at a finger's touch anywhere or a pointer's press on the pad itself, and keep
// taking presses while faded out.
#include "PadFixture.h"
#include "engine/ui/Graphic.h"
#include "input/DlgGamePad.h"
#include "input/DlgJoystick.h"

namespace bg {
namespace {

using test::Raised;
using test::UiInput;
using Type = InputEvent::Type;

class PadVisibility : public test::PadFixture {
protected:
    // Every graphic of the pad draws at this opacity factor.
    static float DrawnFade(const DlgGamePadCommon& pad) {
        float seen = -1;
        for (const Graphic* g : pad.gameObject().GetComponentsInChildren<Graphic>(true)) {
            if (seen >= 0 && g->fade() != seen) return -2;  // parts disagree
            seen = g->fade();
        }
        return seen;
    }
    void FingerTap(Vector2 at) {
        input.Frame({UiInput::Finger(Type::TouchDown, 0, at)});
        input.Frame({UiInput::Finger(Type::TouchUp, 0, at)});
    }
};

TEST_F(PadVisibility, KeyboardPlayFadesTheJoystickAndATouchAnywhereBringsItBack) {
    DlgJoystick* pad = Open<DlgJoystick>();
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->visibility(), 1.0f) << "shown until a key or controller plays";
    input.TapKey(KeyCode::D);
    world.Step(DlgGamePadCommon::kHideAfter - 0.2);
    EXPECT_EQ(pad->visibility(), 1.0f) << "still shown just before the delay";
    world.Step(0.2 + DlgGamePadCommon::kFadeSeconds / 2);
    EXPECT_GT(pad->visibility(), 0.0f);
    EXPECT_LT(pad->visibility(), 1.0f) << "fading";
    world.Step(DlgGamePadCommon::kFadeSeconds);
    EXPECT_EQ(pad->visibility(), 0.0f);
    EXPECT_EQ(DrawnFade(*pad), 0.0f) << "every part, the hidden layout's buttons included";

    // A finger far from the pad (over the map) shows it again at once.
    FingerTap(test::ScreenAt(200, 100));
    world.Step(DlgGamePadCommon::kShowSeconds);
    EXPECT_EQ(pad->visibility(), 1.0f);
    EXPECT_EQ(DrawnFade(*pad), 1.0f);
    world.Step(DlgGamePadCommon::kHideAfter + 1);
    EXPECT_EQ(pad->visibility(), 1.0f) << "touch play keeps it";
}

TEST_F(PadVisibility, ControllerPlayFadesItAndTheMouseShowsItOnlyOnThePad) {
    DlgJoystick* pad = Open<DlgJoystick>();
    ASSERT_TRUE(pad);
    input.Frame({UiInput::PadConnect()});
    input.Frame({UiInput::PadButtonEvent(Type::PadButtonDown, PadButton::A)});
    input.Frame({UiInput::PadButtonEvent(Type::PadButtonUp, PadButton::A)});
    world.Step(DlgGamePadCommon::kHideAfter + DlgGamePadCommon::kFadeSeconds + 0.1);
    EXPECT_EQ(pad->visibility(), 0.0f);

    // A mouse click elsewhere (a desktop player in a dialog or on the map) leaves it hidden.
    input.Click(test::ScreenAt(0, 300));
    world.Step(0.5);
    EXPECT_EQ(pad->visibility(), 0.0f);

    // A press on the faded fire button still fires, and shows the pad.
    events.Take();
    const Vector2 fire =
        CentreOf(*pad->GetTransformByInfo("Pad1/Fire1")->gameObject().GetComponent<RectTransform>());
    input.Press(fire);
    EXPECT_EQ(events.Take(), (Raised{"fire1 down"}));
    input.Release(fire);
    world.Step(DlgGamePadCommon::kShowSeconds);
    EXPECT_EQ(pad->visibility(), 1.0f);
}

TEST_F(PadVisibility, AFadedJoystickStillSteersAtAPress) {
    DlgJoystick* pad = Open<DlgJoystick>();
    ASSERT_TRUE(pad);
    input.TapKey(KeyCode::W);
    world.Step(DlgGamePadCommon::kHideAfter + 1);
    ASSERT_EQ(pad->visibility(), 0.0f);
    events.Take();
    const Vector2 from(300, 300);
    input.Press(from);
    input.MoveTo(from + Vector2(120, 0));
    const Raised raised = events.Take();
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.front(), "down(120,0)");
    input.Release(from + Vector2(120, 0));
    world.Step(DlgGamePadCommon::kShowSeconds);
    EXPECT_EQ(pad->visibility(), 1.0f);
}

TEST_F(PadVisibility, APadOpenedAfterKeyboardPlayStartsHidden) {
    input.TapKey(KeyCode::A);
    DlgJoystick* pad = Open<DlgJoystick>();
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->visibility(), 0.0f);
    EXPECT_EQ(DrawnFade(*pad), 0.0f);
    FingerTap(test::ScreenAt(0, 0));
    world.Step(DlgGamePadCommon::kShowSeconds);
    EXPECT_EQ(pad->visibility(), 1.0f);
}

TEST_F(PadVisibility, TheEditorsArrowPadFadesAlike) {
    DlgGamePad* pad = Open<DlgGamePad>();
    ASSERT_TRUE(pad);
    input.TapKey(KeyCode::S);
    world.Step(DlgGamePadCommon::kHideAfter + DlgGamePadCommon::kFadeSeconds + 0.1);
    EXPECT_EQ(pad->visibility(), 0.0f);
    // Steering with the keys recolours the arrows; they stay faded.
    input.Frame({UiInput::Key(Type::KeyDown, KeyCode::D)});
    EXPECT_EQ(DrawnFade(*pad), 0.0f);
    input.Frame({UiInput::Key(Type::KeyUp, KeyCode::D)});
    FingerTap(test::ScreenAt(0, 0));
    world.Step(DlgGamePadCommon::kShowSeconds);
    EXPECT_EQ(pad->visibility(), 1.0f);
}

}  // namespace
}  // namespace bg
