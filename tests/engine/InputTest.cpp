/*
 * Feeds hand-built events into the static Input state and checks what a game would read back, then
 * does the same with timed event scripts. A test opens a frame with BeginFrame, feeds events and
 * queries at once, because Feed takes effect immediately; the next BeginFrame is what expires
 * one-frame edges and wheel movement. Input keeps its state in one shared place, so the checks in
 * a test build on the events fed before them. InputScript::Parse yields time-sorted entries, or
 * nothing plus a logged error, and FeedUntil passes the due entries on to Input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"

namespace bg {
namespace {

using T = InputEvent::Type;

InputEvent Key(T type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}
// The index is a button number for mouse events and a finger id for touch events.
InputEvent Pointer(T type, int index, float x, float y) {
    InputEvent e;
    e.type = type;
    e.index = index;
    e.position = {x, y};
    return e;
}
// The pad number travels in index, the same field that carries buttons and fingers for pointers.
InputEvent Pad(T type, int pad, PadButton button = PadButton::A) {
    InputEvent e;
    e.type = type;
    e.index = pad;
    e.padButton = button;
    return e;
}

TEST(Input, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input::BeginFrame();
    Input::Feed(Key(T::KeyDown, KeyCode::Space));
    Input::Feed(Key(T::KeyDown, KeyCode::Space));  // a repeat changes nothing
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    // A new frame clears the down edge but not the held state, which lasts until the KeyUp.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::Feed(Key(T::KeyUp, KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // Pressed and released within one frame: both edges are seen.
    Input::Feed(Key(T::KeyDown, KeyCode::J));
    Input::Feed(Key(T::KeyUp, KeyCode::J));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::J));
    EXPECT_FALSE(Input::GetKey(KeyCode::J));
    // A release without a press is no edge; None and out-of-range codes are nothing.
    Input::Feed(Key(T::KeyUp, KeyCode::K));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::K));
    // The cast makes a code far outside the enum; feeding it must be harmless and must not leave
    // None reading as held.
    Input::Feed(Key(T::KeyDown, static_cast<KeyCode>(100000)));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST(Input, MouseButtonsPositionAndWheel) {
    Input::BeginFrame();
    Input::Feed(Pointer(T::MouseMove, 0, 10, 20));
    Input::Feed(Pointer(T::MouseDown, 1, 30, 40));
    Input::Feed(Pointer(T::MouseDown, 7, 0, 0));  // no such button
    InputEvent wheel;
    wheel.type = T::MouseWheel;
    wheel.value = -2;
    Input::Feed(wheel);
    // The press moved the pointer on from (10, 20), and the event for button 7 was dropped whole,
    // its position (0, 0) included.
    EXPECT_EQ(Input::mousePosition(), Vector2(30, 40));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
    EXPECT_EQ(Input::touchCount(), 0);  // only the left button is a touch
    // The scroll amount belongs to one frame, while the held button carries over.
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
    EXPECT_TRUE(Input::GetMouseButton(1));
    Input::Feed(Pointer(T::MouseUp, 1, 30, 40));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST(Input, TouchesGoThroughTheirPhasesAndATapInOneFrameIsStillSeen) {
    Input::BeginFrame();
    Input::Feed(Pointer(T::TouchDown, 0, 100, 100));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Without a new event a finger turns from Began to Stationary. The move below then gives the
    // delta (110, 95) - (100, 100) = (10, -5).
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::Feed(Pointer(T::TouchMove, 0, 110, 95));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -5));
    Input::BeginFrame();
    // An ended touch stays listed for the rest of its frame so that Ended can be read; the next
    // BeginFrame removes it.
    Input::Feed(Pointer(T::TouchUp, 0, 110, 95));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A touch has a single phase, so unlike a key it cannot show both edges in one frame: Ended is
    // held back until the next frame. GetTouch takes a place in the list, which is why finger 3 is
    // found at 0.
    Input::Feed(Pointer(T::TouchDown, 3, 5, 5));
    Input::Feed(Pointer(T::TouchUp, 3, 5, 5));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: an empty touch
}

TEST(Input, TheLeftMouseButtonIsATouchUnlessSwitchedOff) {
    Input::BeginFrame();
    Input::Feed(Pointer(T::MouseDown, 0, 50, 60));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    // While the button is held, mouse movement moves the simulated touch too.
    Input::Feed(Pointer(T::MouseMove, 0, 70, 60));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(70, 60));
    Input::BeginFrame();
    Input::Feed(Pointer(T::MouseUp, 0, 70, 60));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    // The switch affects only the touch side: the press below still counts as a held mouse button.
    Input::setMouseAsTouch(false);
    Input::Feed(Pointer(T::MouseDown, 0, 50, 60));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST(Input, ControllersConnectAndDisconnectWhileRunning) {
    // Pairs true (connected) or false (disconnected) with the pad number, so the one comparison
    // near the end covers both order and count.
    std::vector<std::pair<bool, int>> notices;
    Input::onPadConnected() += Delegate<void(int)>::Lambda([&](int pad) { notices.emplace_back(true, pad); });
    Input::onPadDisconnected() +=
        Delegate<void(int)>::Lambda([&](int pad) { notices.emplace_back(false, pad); });
    Input::BeginFrame();
    Input::Feed(Pad(T::PadButtonDown, 0));  // not connected yet: ignored
    EXPECT_FALSE(Input::GetPadButton(0, PadButton::A));
    Input::Feed(Pad(T::PadConnected, 0));
    Input::Feed(Pad(T::PadConnected, 0));  // once only
    Input::Feed(Pad(T::PadButtonDown, 0, PadButton::Start));
    InputEvent axis = Pad(T::PadAxisMoved, 0);
    axis.padAxis = PadAxis::LeftY;
    axis.value = 3;  // clamped
    Input::Feed(axis);
    EXPECT_EQ(Input::connectedPads(), std::vector<int>{0});
    EXPECT_TRUE(Input::GetPadButtonDown(0, PadButton::Start));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(0, PadAxis::LeftY), 1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPadButton(0, PadButton::Start));
    // Disconnecting clears the pad's buttons and axes; otherwise Start, held at this moment, would
    // stay down for good.
    Input::Feed(Pad(T::PadDisconnected, 0));
    EXPECT_FALSE(Input::IsPadConnected(0));
    EXPECT_FALSE(Input::GetPadButton(0, PadButton::Start));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(0, PadAxis::LeftY), 0);
    EXPECT_EQ(notices, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 0}}));
    EXPECT_FALSE(Input::GetPadButton(99, PadButton::A));
}

TEST(Input, LosingFocusReleasesEverythingAndQuitAsksTheLoopToStop) {
    test::TestWorld world;
    std::vector<bool> focus;
    Input::onFocusChanged() += Delegate<void(bool)>::Lambda([&](bool f) { focus.push_back(f); });
    Input::BeginFrame();
    Input::Feed(Key(T::KeyDown, KeyCode::LeftArrow));
    Input::Feed(Pointer(T::TouchDown, 0, 1, 1));
    // The frame change removes the down edge, so LeftArrow is merely held when the focus goes.
    Input::BeginFrame();
    InputEvent lost;
    lost.type = T::Focus;
    lost.value = 0;
    Input::Feed(lost);
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    // Held keys get a normal up edge, whereas touches end as Canceled, which a game can tell apart
    // from a lifted finger.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_FALSE(Platform::IsQuitRequested());
    Input::Feed(InputEvent{});  // an empty event does nothing
    EXPECT_FALSE(Platform::IsQuitRequested());
    InputEvent quit;
    quit.type = T::Quit;
    Input::Feed(quit);
    EXPECT_TRUE(Platform::IsQuitRequested());
}

TEST(InputScript, ReadsEveryKindOfLineAndFeedsThemWhenDue) {
    const auto script = InputScript::Parse(R"(
# comment
0.5  key_down  RightArrow   # trailing comment
0.25 mouse_down 0 640 360
1    touch_move 2 10.5 20
1    pad_axis 1 TriggerLeft 0.5
1    pad_down 1 DPadUp
2    focus false
2.5  text  my   map
3    quit
)",
                                           "script");
    ASSERT_TRUE(script);
    const auto& e = script->entries();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].event.type, T::MouseDown);  // sorted by time
    EXPECT_EQ(e[0].event.position, Vector2(640, 360));
    EXPECT_EQ(e[1].event.key, KeyCode::RightArrow);
    EXPECT_EQ(e[2].event.index, 2);
    EXPECT_EQ(e[3].event.padAxis, PadAxis::TriggerLeft);  // equal times keep file order
    EXPECT_FLOAT_EQ(e[3].event.value, 0.5f);
    EXPECT_EQ(e[4].event.padButton, PadButton::DPadUp);
    EXPECT_EQ(e[5].event.value, 0);
    EXPECT_EQ(e[6].event.type, T::TextInput);
    // The run of blanks between the words collapses to a single one.
    EXPECT_EQ(e[6].event.text, "my map");

    // A mutable copy, since script is const and feeding has to track how far it has got.
    auto feed = *script;
    Input::BeginFrame();
    // The limit is inclusive: the entries at 0.25 and 0.5 are fed, those from 1 onwards wait.
    feed.FeedUntil(0.5);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    EXPECT_FALSE(feed.finished());
}

TEST(InputScript, RefusesLinesThatDoNotReadNamingTheLine) {
    // The faults range from a missing, negative or non-finite number to unknown names, a button or
    // finger out of range, and too few or too many words.
    for (const char* line :
         {"key_down Space", "-1 key_down Space", "0.5 key_down Spacebar", "0.5 key_down",
          "0.5 mouse_down 5 1 1", "0.5 mouse_move 1", "0.5 touch_down -1 1 1", "0.5 pad_down 0 Z",
          "0.5 focus maybe", "0.5 quit now", "0.5 jump", "nan quit", "0.5 wheel inf", "0.5 text"}) {
        SCOPED_TRACE(line);
        test::LogCapture log;
        EXPECT_FALSE(InputScript::Parse(std::string("0 key_up A\n") + line, "s.txt"));
        EXPECT_TRUE(log.Contains(LogType::Error, "s.txt line 2"));
    }
}

}  // namespace
}  // namespace bg
