// The floating joystick: where the ring goes, the movement threshold, the knob on its ring, the two
// fire layouts; driven through its pointer handlers and through the mouse as a touch.
#include "PadFixture.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "input/DlgJoystick.h"
#include "progress/UserDataMgr.h"

namespace bg {
namespace {

using test::Raised;

// Follows a touch on the floating joystick from press through drag to release, and checks the
// events and the knob's place at each stage. Direct calls to the pointer handlers give exact
// offsets, while UiInput sends mouse and finger events through the interface to the same pad.
// Offsets are in screen pixels from the press point, except in the delta mode, which measures from
// an earlier sample. The remaining tests cover the two fire layouts and the scale applied on
// opening.
class Joystick : public test::PadFixture {
protected:
    void SetUp() override {
        pad = Open<DlgJoystick>();
        ASSERT_TRUE(pad);
        ASSERT_TRUE(pad->MissingWidgets().empty());
        // The tests dereference these three without a check, so a missing one has to stop the test
        // here.
        ASSERT_TRUE(pad->knob() && pad->ring() && pad->area());
    }
    // Only the position is filled in; every other field keeps its default.
    static PointerEventData At(Vector2 p) {
        PointerEventData e;
        e.position = p;
        return e;
    }
    // Where the knob stands from the ring's centre, in screen pixels.
    Vector2 KnobOffset() const { return CentreOf(*pad->knob()) - CentreOf(*pad->ring()); }
    SceneObject& Find(const char* path) { return pad->gameObject().transform().Find(path)->gameObject(); }

    DlgJoystick* pad = nullptr;
    const Vector2 down{300, 260};
};

TEST_F(Joystick, TheTouchAreaSitsInTheLowerLeftCorner) {
    // Corner 0 is the lower left and corner 2 the upper right, so corner 2's x is the area's right
    // edge, at most 640.
    const auto corners = RectTransformUtility::ScreenCorners(*pad->area());
    EXPECT_EQ(corners[0], Vector2(0, 0));
    EXPECT_LE(corners[2].x, 1920 / 3.0f) << "the left third";
}

TEST_F(Joystick, SmallMovesReportNothingALargerOneTheOffsetAndReleaseRecentres) {
    pad->OnPointerDown(At(down));
    EXPECT_EQ(CentreOf(*pad->ring()), down) << "the ring comes to the touch";
    pad->OnDrag(At(down + Vector2(5, 0)));
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(KnobOffset(), Vector2::zero);

    // The offset counts from the press, not from the swallowed step: 30, not 25.
    pad->OnDrag(At(down + Vector2(30, 0)));
    EXPECT_EQ(events.Take(), (Raised{"down(30,0)", "press(30,0)"}));
    EXPECT_EQ(KnobOffset(), Vector2(30, 0)) << "the knob follows the finger";

    // This step is only about 2.2 pixels, less than the 5 ignored above, yet it is reported: the
    // threshold applies to the distance from the press point, not to each step.
    pad->OnDrag(At(down + Vector2(31, 2)));
    EXPECT_EQ(events.Take(), (Raised{"up(30,0)", "down(31,2)", "press(31,2)"}));

    pad->OnPointerUp(At(down + Vector2(31, 2)));
    EXPECT_EQ(events.Take(), (Raised{"up(31,2)"}));
    EXPECT_EQ(pad->knob()->anchoredPosition(), Vector2::zero);
}

TEST_F(Joystick, AKnobDraggedFarStaysOnTheRingsEdge) {
    pad->OnPointerDown(At(down));
    pad->OnDrag(At(down + Vector2(0, -600)));
    EXPECT_EQ(events.Take(), (Raised{"down(0,-600)", "press(0,-600)"})) << "the raw offset is reported";
    // Centre minus left edge gives half the ring's width in screen pixels, the same unit as
    // KnobOffset.
    const float ringRadius =
        (CentreOf(*pad->ring()).x - RectTransformUtility::ScreenCorners(*pad->ring())[0].x);
    EXPECT_NEAR(KnobOffset().x, 0, 0.01f);
    EXPECT_NEAR(KnobOffset().y, -ringRadius, 0.01f);
}

TEST_F(Joystick, TheMouseActsAsATouch) {
    const Vector2 press{200, 400};
    input.Press(press);
    EXPECT_EQ(CentreOf(*pad->ring()), press);
    input.MoveTo(press + Vector2(-40, 0));
    EXPECT_EQ(events.Take(), (Raised{"down(-40,0)", "press(-40,0)"}));
    input.Release(press + Vector2(-40, 0));
    EXPECT_EQ(events.Take(), (Raised{"up(-40,0)"}));
}

TEST_F(Joystick, HidingThePadLetsGoOfAHeldTouch) {
    pad->OnPointerDown(At(down));
    pad->OnDrag(At(down + Vector2(0, 50)));
    // Drops the down and press of the drag, so that the next Take shows only what hiding raises.
    events.Take();
    // No pointer up is sent, so hiding has to end the hold itself; otherwise listeners would keep
    // the last direction.
    pad->Show(false);
    EXPECT_EQ(events.Take(), (Raised{"up(0,50)"}));
    EXPECT_EQ(pad->knob()->anchoredPosition(), Vector2::zero);
}

struct LayoutCase {
    const char* name;
    int keyType;
    bool pad1, pad2;
};

class JoystickLayout : public Joystick, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(JoystickLayout, TheKeyTypeShowsOneLayout) {
    pad->SetJoystickType(GetParam().keyType);
    EXPECT_EQ(Find("Pad1/Fire1").activeSelf(), GetParam().pad1);
    EXPECT_EQ(Find("Pad2/Fire1").activeSelf(), GetParam().pad2);
    EXPECT_EQ(Find("Pad2/Fire2").activeSelf(), GetParam().pad2);
}

// Only 1 selects Pad1. Any other value, 0 here, falls to the two-button layout.
INSTANTIATE_TEST_SUITE_P(PadKeyTypes, JoystickLayout,
                         ::testing::Values(LayoutCase{"OneButton", 1, true, false},
                                           LayoutCase{"TwoButtons", 2, false, true},
                                           LayoutCase{"AnyOtherValue", 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joystick, EachLayoutsButtonsRaiseFireOneAndTwo) {
    // The first button of either layout raises fire1, so listeners need not know which layout is
    // showing.
    pad->EnablePadKey(true, false);
    input.Click(CentreOf(Find("Pad1/Fire1")));
    EXPECT_EQ(events.Take(), (Raised{"fire1 down", "fire1 up"}));
    pad->ShowFireKey(false);
    EXPECT_FALSE(Find("Pad1/Fire1").activeSelf());

    pad->EnablePadKey(false, true);
    input.Click(CentreOf(Find("Pad2/Fire1")));
    input.Click(CentreOf(Find("Pad2/Fire2")));
    EXPECT_EQ(events.Take(), (Raised{"fire1 down", "fire1 up", "fire2 down", "fire2 up"}));
}

TEST_F(Joystick, FireButtonsAreLargeTouchTargetsOnTheRight) {
    // Both layouts are switched on together so that one loop can measure all three buttons.
    pad->EnablePadKey(true, true);
    for (const char* path : {"Pad1/Fire1", "Pad2/Fire1", "Pad2/Fire2"}) {
        const auto corners = RectTransformUtility::ScreenCorners(*Find(path).GetComponent<RectTransform>());
        EXPECT_GE(corners[2].x - corners[0].x, 96) << path;
        EXPECT_GE(corners[0].x, 1920 * 2 / 3.0f) << path;
    }
}

TEST_F(Joystick, ASecondFingerFiresWhileTheFirstSteers) {
    using Type = InputEvent::Type;
    const Vector2 fire = CentreOf(Find("Pad1/Fire1"));
    // Each frame carries one event, and the finger's number ties it to its own touch. The second
    // finger's release must not end the first one's hold, so up(0,40) comes last. The frames in
    // which finger 0 rests add no press.
    input.Frame({test::UiInput::Finger(Type::TouchDown, 0, down)});
    input.Frame({test::UiInput::Finger(Type::TouchMove, 0, down + Vector2(0, 40))});
    input.Frame({test::UiInput::Finger(Type::TouchDown, 1, fire)});
    input.Frame({test::UiInput::Finger(Type::TouchUp, 1, fire)});
    input.Frame({test::UiInput::Finger(Type::TouchUp, 0, down + Vector2(0, 40))});
    EXPECT_EQ(events.Take(), (Raised{"down(0,40)", "press(0,40)", "fire1 down", "fire1 up", "up(0,40)"}));
}

// Measuring from the last sample: a small step repeats the direction, a larger one turns it.
TEST_F(Joystick, FromTheLastSampleSmallStepsRepeatAndTheKnobRidesTheEdge) {
    const auto text = Files::ReadAllText(Platform::AssetsPath() + "/UIPrefabs/DlgJoystick.json");
    ASSERT_TRUE(text);
    std::string json = *text;
    const std::string type = R"("type": "DlgJoystick")";
    // Adds the field right after the type entry in the shipped template's text. The search string
    // must match the file to the space: if it is not found, replace throws std::out_of_range.
    json.replace(json.find(type), type.size(), type + R"(, "m_baseOnMoveDelta": true)");
    auto tmpl = Template::Parse(json, "delta joystick");
    ASSERT_TRUE(tmpl);
    auto* delta = Instantiate(*tmpl, &canvas->transform())->GetComponent<DlgJoystick>();
    ASSERT_TRUE(delta);
    // This pad is instantiated directly rather than through Open, so the recorder has to be
    // attached by hand.
    events.Listen(*delta);

    delta->OnPointerDown(At(down));
    delta->OnDrag(At(down + Vector2(20, 0)));
    // Only 5 pixels from the last sample, so the held direction (20,0) is pressed again instead of
    // (5,0) being reported.
    delta->OnDrag(At(down + Vector2(25, 0)));
    EXPECT_EQ(events.Take(), (Raised{"down(20,0)", "press(20,0)", "press(20,0)"}));
    const Vector2 edge = delta->knob()->anchoredPosition();
    // A drag of 20 pixels already puts the knob at half the ring's width: in this mode it rides
    // the edge however short the drag.
    EXPECT_NEAR(edge.x, delta->ring()->size().x * 0.5f, 0.01f);
    // The small step did not become the new sample. Measured from (20,0) the move is (0,30), as
    // expected below; from (25,0) it would have been (-5,30).
    delta->OnDrag(At(down + Vector2(20, 30)));
    EXPECT_EQ(events.Take(), (Raised{"up(20,0)", "down(0,30)", "press(0,30)"})) << "from the last sample";
}

TEST(JoystickPadSize, ThePadOpensAtThePlayersPadSize) {
    test::TestWorld world;
    Canvas::Create("MainCanvas");
    // Must come before OpenDialog: nothing later in the test sets a scale, so 1.6 can only reach
    // the widgets while the pad opens.
    UserDataMgr::Instance().SetGamePadScale(1.6f);
    auto* pad = UIManager::Instance().OpenDialog<DlgJoystick>();
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->ring()->transform().localScale(), Vector3(1.6f, 1.6f, 1));
    for (const char* group : {"Pad1", "Pad2"})
        EXPECT_EQ(pad->gameObject().transform().Find(group)->localScale(), Vector3(1.6f, 1.6f, 1)) << group;
}

}  // namespace
}  // namespace bg
