// Direction reporting shared by every pad, and the editor's arrow pad driven by the mouse as a touch.
#include "PadFixture.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "input/DlgGamePad.h"
#include "input/DlgJoystick.h"

namespace bg {
namespace {

using test::PadEvents;
using test::Raised;

// Checks which events a pad raises, in what order and with which values. The parameterised suite
// feeds direction sequences straight into NotifyDirection, while the arrow pad tests move a
// simulated mouse over the widgets. Both rely on the fixture's Open, which subscribes the
// recorder, steps a frame and empties the log, so opening noise never reaches an expectation. Take
// empties the log too, so each comparison covers just what was raised since the previous one.
struct ReportCase {
    const char* name;
    std::vector<Vector2> directions;
    Raised expected;
};

class DirectionReporting : public test::PadFixture, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(DirectionReporting, ReportsUpBeforeDownAndPressWhileHeld) {
    auto* pad = Open<DlgJoystick>();
    ASSERT_TRUE(pad);
    for (Vector2 d : GetParam().directions)
        pad->NotifyDirection(d);
    EXPECT_EQ(events.Take(), GetParam().expected);
}

const Vector2 kUp{0, 1}, kRight{1, 0};
// Floats near 30 lie about 0.0000019 apart, so 30.000001f is stored as the next float above 30 and
// prints as 30.000002. The tolerance case therefore sends two unequal values: no up or down may
// follow, yet the second press carries the new value.
INSTANTIATE_TEST_SUITE_P(
    PadSequences, DirectionReporting,
    ::testing::Values(
        ReportCase{"ZeroAtFirstIsNothing", {{0, 0}}, {}},
        ReportCase{"FirstDirection", {kUp}, {"down(0,1)", "press(0,1)"}},
        ReportCase{"SameAgainOnlyPresses", {kUp, kUp}, {"down(0,1)", "press(0,1)", "press(0,1)"}},
        ReportCase{"ChangeReportsOldUpFirst",
                   {kUp, kRight},
                   {"down(0,1)", "press(0,1)", "up(0,1)", "down(1,0)", "press(1,0)"}},
        ReportCase{"LettingGoReportsUpOnce", {kUp, {0, 0}, {0, 0}}, {"down(0,1)", "press(0,1)", "up(0,1)"}},
        ReportCase{"WithinToleranceIsTheSame",
                   {{30, 0}, {30.000001f, 0}},
                   {"down(30,0)", "press(30,0)", "press(30.000002,0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ArrowPad : public test::PadFixture {
protected:
    // A fatal failure here keeps the test body from running, so the tests use pad and root
    // unchecked.
    void SetUp() override {
        pad = Open<DlgGamePad>();
        ASSERT_TRUE(pad);
        ASSERT_TRUE(pad->MissingWidgets().empty());
        root = &pad->gameObject().transform();
    }
    // Paths are relative to the pad's root and must name an existing child, since the result is
    // dereferenced at once.
    SceneObject& Find(const char* path) { return root->Find(path)->gameObject(); }
    Vector2 At(const char* path) { return CentreOf(Find(path)); }
    Color ColorOf(const char* arrow) { return Find(arrow).GetComponent<Image>()->color(); }

    DlgGamePad* pad = nullptr;
    Transform* root = nullptr;
};

TEST_F(ArrowPad, DeadZoneThenFromUpToRightThenAgainOnTheSameArrow) {
    const Vector2 centre = At("DirectionPad");
    input.Press(centre + Vector2(8, 8));
    EXPECT_TRUE(events.Take().empty()) << "inside the dead zone";

    // The pointer is still down from the press in the dead zone, so this is a drag onto the arrow,
    // not a new press.
    input.MoveTo(At("DirectionPad/Up"));
    EXPECT_EQ(events.Take(), (Raised{"down(0,1)", "press(0,1)"}));
    input.MoveTo(At("DirectionPad/Right"));
    EXPECT_EQ(events.Take(), (Raised{"up(0,1)", "down(1,0)", "press(1,0)"}));
    EXPECT_EQ(ColorOf("DirectionPad/Right"), Color::white);
    EXPECT_EQ(ColorOf("DirectionPad/Up"), Color(1, 1, 1, 0.5f));

    // Still over the same arrow: the report stays exactly (1,0), without the pointer's offset, and
    // only the press repeats.
    input.MoveTo(At("DirectionPad/Right") + Vector2(6, -6));
    EXPECT_EQ(events.Take(), (Raised{"press(1,0)"}));

    input.Release(At("DirectionPad/Right") + Vector2(6, -6));
    EXPECT_EQ(events.Take(), (Raised{"up(1,0)"}));
    for (const char* arrow :
         {"DirectionPad/Up", "DirectionPad/Down", "DirectionPad/Left", "DirectionPad/Right"})
        EXPECT_EQ(ColorOf(arrow), Color(1, 1, 1, 0.5f)) << arrow;
}

TEST_F(ArrowPad, ShownFireButtonsRaiseTheirEventsAndHiddenOnesAreGone) {
    pad->ShowFireKey(false, true, false);
    EXPECT_FALSE(Find("FireArea/Fire1").activeSelf());
    EXPECT_FALSE(Find("FireArea/Fire3").activeSelf());
    input.Click(At("FireArea/Fire2"));
    EXPECT_EQ(events.Take(), (Raised{"fire2 down", "fire2 up"}));

    // Hidden and shown again, each press is reported once.
    pad->Show(false);
    pad->Show(true);
    pad->ShowFireKey(true, true, true);
    world.StepFrames(1);
    input.Click(At("FireArea/Fire1"));
    input.Click(At("FireArea/Fire3"));
    // A button subscribed a second time on being shown again would log its events twice here.
    EXPECT_EQ(events.Take(), (Raised{"fire1 down", "fire1 up", "fire3 down", "fire3 up"}));
}

TEST_F(ArrowPad, ThePadScaleScalesPadAndFireAreaAlike) {
    pad->SetGamePadScale(1.5f);
    EXPECT_EQ(Find("DirectionPad").transform().localScale(), Vector3(1.5f, 1.5f, 1));
    EXPECT_EQ(Find("FireArea").transform().localScale(), Vector3(1.5f, 1.5f, 1));
}

}  // namespace
}  // namespace bg
