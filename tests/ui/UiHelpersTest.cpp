// The helpers of the dialogs: step sliders, toasts, images that ignore transparent pixels, clicks on
// disabled controls, the debug panel and the layout kept on re-parenting.
#include <gtest/gtest.h>

#include <thread>

#include "TestWorld.h"
#include "UiInput.h"
#include "core/RectLayoutData.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/DlgDebugInfo.h"
#include "ui/ImageHelper.h"
#include "ui/NonInteractableClickListener.h"
#include "ui/StepSlider.h"
#include "ui/Toast.h"
#include "ui/ToastMgr.h"
#include "ui/UIManager.h"

namespace bg {

namespace {

// With a step of 1 or 0 the expected results are the value itself rounded half to even: 2.5 gives
// 2 and 3.5 gives 4. With the other steps the remainder alone is rounded: 7.0 by 2.0 leaves 1.0,
// half a step, which goes to 0 and gives 6.0, where rounding the whole 3.5 steps to even would
// give 8.0. Changing to the simpler quotient rounding would break that row.
TEST(StepSlider, StepValueSnapsToTheNearestStepWithHalvesToEven) {
    const struct {
        float value, step, expected;
    } cases[] = {
        {0.37f, 0.25f, 0.25f},  // remainder 0.12 is 0.48 of a step: down
        {0.40f, 0.25f, 0.5f},    {2.5f, 1, 2},       {3.5f, 1, 4}, {3.5f, 0, 4},
        {-0.37f, 0.25f, -0.25f}, {7.0f, 2.0f, 6.0f},  // the remainder is half a step, and 0.5 rounds to 0
        {5.0f, 2.0f, 4.0f},      {0.3f, 0.1f, 0.3f},
    };
    // The comparison needs a tolerance because steps such as 0.1 have no exact float form, so a
    // multiple of them can miss the literal by a rounding error.
    for (const auto& c : cases)
        EXPECT_NEAR(StepSlider::StepValue(c.value, c.step), c.expected, 1e-5) << c.value << " by " << c.step;
}

class UiHelpersTest : public ::testing::Test {
protected:
    // A fixed screen makes the pixel numbers in the tests exact, such as 960 for the middle and
    // 1080 for the top edge. The members below are built before this body runs, so the canvas
    // already exists when the size changes.
    UiHelpersTest() { Screen::SetSize(1920, 1080); }

    SceneObject* AddWidget(Transform& parent, const std::string& name, Vector2 anchored, Vector2 size) {
        return test::AddUiWidget(parent, name, anchored, size);
    }
    // Points are given relative to the middle of the screen, as the widgets' anchored positions
    // are, so At(-200, 0) hits the centre of a widget placed at {-200, 0}.
    static Vector2 At(float x, float y) { return test::ScreenAt(x, y); }

    // The order of these members matters: input is built from world, and the canvas is created in
    // a world that must already exist. Destruction runs the other way round, so world goes last.
    test::TestWorld world;
    test::UiInput input{world};
    Canvas* canvas = Canvas::Create("MainCanvas");
};

TEST_F(UiHelpersTest, AStepSliderSnapsDraggedAndCodedValues) {
    SceneObject* go = AddWidget(canvas->transform(), "Slider", {0, 0}, {1000, 60});
    // The canvas is switched off while the component is added and set up, so the step size and the
    // whole-number flag are both in place before the slider becomes active.
    canvas->gameObject().SetActive(false);
    auto* slider = go->AddComponent<StepSlider>();
    slider->setStepSize(0.25f);
    slider->setWholeNumbers(true);
    canvas->gameObject().SetActive(true);
    EXPECT_FALSE(slider->wholeNumbers()) << "the step decides";
    // 0.37 is 1.48 steps of 0.25, so it goes down to one step. Setting a value from code takes the
    // same snapping as a drag.
    slider->setValue(0.37f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The slider is 1000 wide and centred, so it starts at x = -500 and this point lies 62% along
    // it. That is 2.48 steps of 0.25, which snaps to 0.5.
    input.Press(At(-500 + 0.62f * 1000, 0));
    input.Release(At(-500 + 0.62f * 1000, 0));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(UiHelpersTest, AToastFitsItsTextStandsWhereAskedAndGoesAfterItsDuration) {
    Toast* toast = ToastMgr::Instance()->ShowText("Gold +50 金币", 1.5f, 36, ToastMgr::POSITION::Lower, 250);
    ASSERT_NE(toast, nullptr);
    const Text* text = toast->text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Gold +50 金币");
    const auto* rt = toast->GetComponent<RectTransform>();
    // The toast's size is derived from the measured text, with 120 added to the width and 50 to
    // the height, so the check holds whatever the font measures.
    EXPECT_EQ(rt->size(), Vector2(text->preferredWidth() + 120, text->preferredHeight() + 50));
    const auto corners = RectTransformUtility::ScreenCorners(*rt);
    EXPECT_FLOAT_EQ(corners[0].y, 250) << "its bottom 250 above the canvas's bottom";
    EXPECT_FLOAT_EQ((corners[0].x + corners[2].x) / 2, 960) << "centred across";

    // The Ref turns false once the toast is destroyed, while the raw pointer would dangle. The two
    // steps bracket the 1.5 s duration: still there at 1.4 s, gone by 1.6 s.
    const Ref<Toast> ref(toast);
    world.Step(1.4);
    EXPECT_TRUE(ref);
    world.Step(0.2);
    EXPECT_FALSE(ref);

    Toast* top = ToastMgr::Instance()->ShowText("Saved", 2, 28, ToastMgr::POSITION::Upper, -40);
    // For the upper position the offset counts from the canvas's top edge, so -40 puts the toast's
    // top at 1080 - 40 = 1040.
    EXPECT_FLOAT_EQ(RectTransformUtility::ScreenCorners(*top->GetComponent<RectTransform>())[1].y, 1080 - 40);
    // This leaves the fixture's canvas pointer dangling, so the check without a canvas has to be
    // the last one here.
    world.engine().DestroyImmediate(&canvas->gameObject());
    EXPECT_EQ(ToastMgr::Instance()->ShowText("nowhere"), nullptr) << "no main canvas: nothing";
}

TEST_F(UiHelpersTest, AnImageHelperLetsHitsOnTransparentPixelsThrough) {
    auto texture = std::make_shared<Texture>(2, 1);
    texture->pixels() = {255, 255, 255, 0, 255, 255, 255, 255};  // left texel clear, right opaque
    SceneObject* below = AddWidget(canvas->transform(), "Below", {0, 0}, {400, 200});
    // Added after "Below" under the same parent, so it lies on top and takes the hit first
    // wherever the two overlap.
    SceneObject* round = AddWidget(canvas->transform(), "Round", {0, 0}, {200, 100});
    round->GetComponent<Image>()->setSprite(std::make_shared<Sprite>(texture, Rect{0, 0, 1, 1}, "half"));
    // Without the helper the whole rectangle counts. The image spans x from -100 to 100, so -50 is
    // a quarter of the way across and falls in the left texel with alpha 0, while 50 falls in the
    // opaque right one.
    EXPECT_EQ(EventSystem::Raycast(At(-50, 0)), round->GetComponent<Image>());
    auto* helper = round->AddComponent<ImageHelper>();
    EXPECT_EQ(EventSystem::Raycast(At(-50, 0)), below->GetComponent<Image>())
        << "clear: through to what is below";
    EXPECT_EQ(EventSystem::Raycast(At(50, 0)), round->GetComponent<Image>());
    // Switching the helper off must bring back the plain rectangle test, so the same transparent
    // point hits the image again.
    helper->setEnabled(false);
    EXPECT_EQ(EventSystem::Raycast(At(-50, 0)), round->GetComponent<Image>());
}

TEST_F(UiHelpersTest, AClickOnADisabledControlIsReportedWithTheControl) {
    SceneObject* panel = AddWidget(canvas->transform(), "Panel", {0, 0}, {1000, 600});
    auto* listener = panel->AddComponent<NonInteractableClickListener>();
    auto* video = AddWidget(panel->transform(), "Video", {-200, 0}, {200, 100})->AddComponent<Button>();
    AddWidget(panel->transform(), "Other", {200, 0}, {200, 100})->AddComponent<Button>();
    std::vector<Selectable*> heard;
    // The lambda holds the list by reference, so no click may reach the listener after this test
    // body has ended.
    listener->cbPointerClick +=
        Delegate<void(Selectable*)>::Lambda([&](Selectable* s) { heard.push_back(s); });
    input.Click(At(-200, 0));
    EXPECT_TRUE(heard.empty()) << "an interactable control does its own work";
    video->setInteractable(false);
    input.Click(At(-200, 0));
    // Of the four gestures after "Video" is switched off or before it, one may be reported. This
    // one lands on "Other", which is still interactable, and the last one is released at (0, 250),
    // inside the panel but off the button, so it is no click.
    input.Click(At(200, 0));
    input.Press(At(-200, 0));
    input.Release(At(0, 250));  // let go beside it
    EXPECT_EQ(heard, std::vector<Selectable*>{video});
}

TEST_F(UiHelpersTest, TheDebugPanelShowsErrorsAndKeywordLinesFromEveryThread) {
    DlgDebugInfo* panel = UIManager::Instance().OpenDialog<DlgDebugInfo>();
    ASSERT_NE(panel, nullptr);
    panel->AddLogKeyword("net");
    Log::Info("plain line");
    Log::Info("net: connected");
    Log::Warning("a warning");
    Log::Error("Boom.Error error!");
    Log::Exception("broken");
    // Joining first guarantees that the worker's line has been logged before the frame that
    // follows, so the check on it does not depend on thread timing.
    std::thread([] { Log::Error("from a worker"); }).join();
    world.StepFrames(1);
    const std::string& info = panel->info();
    EXPECT_EQ(info.find("plain line"), std::string::npos);
    EXPECT_EQ(info.find("a warning"), std::string::npos);
    EXPECT_NE(info.find("net: connected\n"), std::string::npos);
    EXPECT_NE(info.find("Boom.Error error!\n"), std::string::npos);
    EXPECT_NE(info.find("from a worker\n"), std::string::npos);
    const size_t broken = info.find("broken\n");
    ASSERT_NE(broken, std::string::npos);
    // The text "broken" and its line break take 7 characters, so a size above the position plus 8
    // means that at least two more characters follow the message.
    EXPECT_GT(info.size(), broken + 8) << "an exception brings its stack";
    EXPECT_EQ(panel->transform().Find("Text")->gameObject().GetComponent<Text>()->text(), info);

    panel->OnBnClearAll();
    EXPECT_EQ(panel->info(), "");
    UIManager::Instance().ShowDialog<DlgDebugInfo>(false);
    // Logged between hiding and showing again, this line must be lost rather than kept for later,
    // so the panel is still empty after the next frame.
    Log::Error("while hidden");
    UIManager::Instance().ShowDialog<DlgDebugInfo>(true);
    world.StepFrames(1);
    EXPECT_EQ(panel->info(), "") << "hidden, it does not listen";

    // Other dialogs opened later go under it within a second.
    SceneObject* later = AddWidget(canvas->transform(), "Later", {0, 0}, {10, 10});
    // The last child is drawn over its siblings. The new widget takes that place at first, and the
    // panel has it back after 1.1 s, just over the second it is allowed.
    EXPECT_EQ(canvas->transform().children().back(), &later->transform());
    world.Step(1.1);
    EXPECT_EQ(canvas->transform().children().back(), &panel->transform());
    // Each line has more than 50 characters, so over 100,000 are logged before the single frame
    // that follows, and the size limit is checked against one large burst.
    for (int i = 0; i < 2000; ++i)
        Log::Error("a long line of text that fills the panel up, number {}", i);
    world.StepFrames(1);
    EXPECT_LE(panel->info().size(), DlgDebugInfo::kMaxInfo);
    EXPECT_NE(panel->info().find("number 1999\n"), std::string::npos) << "the newest lines stay";
    // Searching backwards from position 0 can match at position 0 alone, so this is a test of how
    // the text starts.
    EXPECT_EQ(panel->info().rfind("a long line", 0), 0u) << "cut at a line start";
}

TEST_F(UiHelpersTest, ALayoutSurvivesAttachingToAnotherParent) {
    SceneObject* a = AddWidget(canvas->transform(), "A", {0, 0}, {800, 600});
    SceneObject* b = AddWidget(canvas->transform(), "B", {300, 0}, {400, 300});
    auto* rt = AddWidget(a->transform(), "Child", {0, 0}, {0, 0})->GetComponent<RectTransform>();
    rt->setAnchorMin({0.1f, 0.2f});
    rt->setAnchorMax({0.9f, 0.7f});
    rt->setPivot({0.25f, 0.75f});
    rt->setAnchoredPosition3D({12, -7, 3});
    rt->setSizeDelta({-20, 40});
    // The copy is taken before the move, while the values set above are still intact.
    const RectLayoutData kept = RectLayoutData::Save(*rt);
    // The new parent has another size and position, and the two lines after this clear the depth
    // of 3 and the anchored position. The equalities below therefore depend on Restore writing the
    // values back.
    rt->transform().SetParent(&b->transform(), true);
    rt->transform().setLocalPosition(Vector3::zero);
    rt->setAnchoredPosition({0, 0});
    kept.Restore(*rt);
    const RectLayoutData now = RectLayoutData::Save(*rt);
    EXPECT_EQ(now.pivot, kept.pivot);
    EXPECT_EQ(now.anchorMin, kept.anchorMin);
    EXPECT_EQ(now.anchorMax, kept.anchorMax);
    // Comparing with the literals set above, and not with the saved copy, checks Save as well: a
    // value lost on saving would otherwise look equal on both sides.
    EXPECT_EQ(now.anchoredPosition3D, Vector3(12, -7, 3));
    EXPECT_EQ(now.sizeDelta, Vector2(-20, 40));
    EXPECT_EQ(now.offsetMin, kept.offsetMin);
    EXPECT_EQ(now.offsetMax, kept.offsetMax);
}

}  // namespace
}  // namespace bg
