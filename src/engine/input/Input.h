#pragma once
// Keyboard, mouse, touches and game controllers as the frame sees them. The platform (or an input
// script) feeds events during the frame's input phase; "down" and "up" hold for the frame in which
// they happened, "held" until the release. Screen positions are pixels from the lower-left corner.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace bg {

// What the player last played with. The mouse is none of them: a desktop player with a mouse has a
// keyboard too, and a mouse press on the touch controls is seen by the controls themselves.
enum class InputDevice { None, Keyboard, Controller, Touch };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // small numbers from 0; the mouse as a touch is kMouseFingerId
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Type {
        None,
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        PadConnected,
        PadDisconnected,
        PadButtonDown,
        PadButtonUp,
        PadAxisMoved,
        Focus,
        Resize,
        Quit,
        TextInput,  // committed text from the keyboard or an input method
    };
    Type type = Type::None;
    KeyCode key = KeyCode::None;
    int index = 0;  // mouse button (0 left, 1 right, 2 middle), finger, or controller
    PadButton padButton = PadButton::A;
    PadAxis padAxis = PadAxis::LeftX;
    Vector2 position;  // pointer position; a resize's new size
    float value = 0;   // axis value, wheel steps, focus (1 gained, 0 lost)
    std::string text;  // UTF-8 of a text input
};

class Input {
public:
    static constexpr int kMouseFingerId = -1;
    static constexpr int kMouseButtons = 3;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();  // wheel steps this frame, y up

    // Touches of this frame, the mouse's left button among them while mouseAsTouch holds.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // On by default: desktop players steer the touch controls with the mouse.
    static bool mouseAsTouch();
    static void setMouseAsTouch(bool on);

    // Controllers are numbered from 0 in the order they connect; a number is reused after a
    // disconnect.
    static std::vector<int> connectedPads();
    static bool IsPadConnected(int pad);
    static bool GetPadButton(int pad, PadButton button);
    static bool GetPadButtonDown(int pad, PadButton button);
    static bool GetPadButtonUp(int pad, PadButton button);
    static float GetPadAxis(int pad, PadAxis axis);
    static Event<int>& onPadConnected();
    static Event<int>& onPadDisconnected();

    // The device of the latest key press, controller button or stick lean, or finger touch.
    static InputDevice lastDevice();
    // Whether that device was used in this frame.
    static bool UsedThisFrame(InputDevice device);

    // UTF-8 text typed this frame. The platform delivers text (and runs input methods) only while
    // text input is active, which a focused text field asks for.
    static const std::string& inputString();
    static bool textInputActive();
    static void setTextInputActive(bool active);

    static bool hasFocus();
    static Event<bool>& onFocusChanged();
    static Event<int, int>& onResized();  // new screen size in pixels

    // The frame loop's part: BeginFrame once per frame before that frame's events, then Feed them.
    static void BeginFrame();
    static void Feed(const InputEvent& e);
    // Everything released and forgotten: after losing focus keys may never report their release.
    static void ReleaseAll();
};

}  // namespace bg
