/*
 * Turns a stream of input events into state that can be polled for a frame. BeginFrame clears the
 * one-frame flags and advances touch phases, then Feed applies the events that arrived, and the
 * getters read the result. Held state lasts until a release, while down and up flags last until
 * the next BeginFrame. The left mouse button can also act as a finger, and losing focus releases
 * everything held. All of it sits in one unsynchronised static object.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "engine/platform/Platform.h"

namespace bg {
namespace {

constexpr size_t kKeySlots = 512;
constexpr int kMaxPads = 8;
// A stick or trigger counts as played once it leans this far.
constexpr float kAxisPlayed = 0.5f;

// The held bits persist; down and up mark changes since the last BeginFrame. A button's number
// must be below 16.
struct PadState {
    bool connected = false;
    std::bitset<16> held, down, up;
    std::array<float, 6> axes{};
};

struct State {
    std::bitset<kKeySlots> keyHeld, keyDown, keyUp;
    std::array<bool, Input::kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    Vector2 mouse;
    Vector2 wheel;
    std::vector<Touch> touches;
    std::vector<int> endNextFrame;  // touches that began and ended in one frame end in the next
    bool mouseAsTouch = true;
    std::array<PadState, kMaxPads> pads{};
    bool focus = true;
    InputDevice lastDevice = InputDevice::None;
    std::bitset<4> usedThisFrame;
    std::string text;
    bool textInputActive = false;
    Event<int> padConnected, padDisconnected;
    Event<bool> focusChanged;
    Event<int, int> resized;
};

// Built on first use, so it can be reached from other static initialisers.
State& S() {
    static State state;
    return state;
}

// Codes of 512 and above, and negative ones, which turn huge in the cast, share slot 0, which
// keeps every index inside the bitsets.
size_t KeySlot(KeyCode key) {
    const auto v = static_cast<size_t>(key);
    return v < kKeySlots ? v : 0;
}

// Called for key presses, new touches, pad buttons and strong axis moves. Releases, touch moves
// and mouse events leave the last device as it was.
void Used(InputDevice device) {
    S().lastDevice = device;
    S().usedThisFrame.set(static_cast<size_t>(device));
}

bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}

// Null for a number outside 0 to 7; a pad in range may still be disconnected.
PadState* Pad(int pad) {
    return pad >= 0 && pad < kMaxPads ? &S().pads[static_cast<size_t>(pad)] : nullptr;
}

// Skips finished touches, because a finger number can return in the same frame while its old entry
// is still listed. The pointer holds until the list next changes.
Touch* FindTouch(int finger) {
    for (Touch& t : S().touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void TouchDown(int finger, const Vector2& pos) {
    // A second down for a finger already on the surface counts as a move, so a finger has at most
    // one live entry.
    if (Touch* t = FindTouch(finger)) {
        t->deltaPosition += pos - t->position;
        t->position = pos;
        return;
    }
    S().touches.push_back({finger, pos, Vector2::zero, TouchPhase::Began});
}

void TouchMove(int finger, const Vector2& pos) {
    Touch* t = FindTouch(finger);
    if (!t) return;
    // Moves add up within a frame: x from 0 to 3 and then to 5 gives a delta of 5.
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A new touch stays Began for its whole first frame, even when it moves.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void TouchUp(int finger, const Vector2& pos) {
    Touch* t = FindTouch(finger);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    // A tap within one frame still shows as Began first, so that nobody misses it.
    if (t->phase == TouchPhase::Began)
        S().endNextFrame.push_back(finger);
    else
        t->phase = TouchPhase::Ended;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    // Feed ignores KeyCode::None too, so that code reads as not pressed.
    return key != KeyCode::None && S().keyHeld[KeySlot(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return key != KeyCode::None && S().keyDown[KeySlot(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return key != KeyCode::None && S().keyUp[KeySlot(key)];
}
bool Input::anyKey() {
    return S().keyHeld.any() || std::ranges::any_of(S().mouseHeld, [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    return S().keyDown.any() || std::ranges::any_of(S().mouseDown, [](bool b) { return b; });
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().mouseHeld[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().mouseDown[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().mouseUp[static_cast<size_t>(button)];
}
Vector2 Input::mousePosition() {
    return S().mouse;
}
Vector2 Input::mouseScrollDelta() {
    return S().wheel;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
// An index out of range gives a default Touch, not an error.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
// Refers to the live list, which Feed and BeginFrame change; copy it to keep it across frames.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}
bool Input::mouseAsTouch() {
    return S().mouseAsTouch;
}
void Input::setMouseAsTouch(bool on) {
    S().mouseAsTouch = on;
}

std::vector<int> Input::connectedPads() {
    std::vector<int> out;
    for (int i = 0; i < kMaxPads; ++i)
        if (S().pads[static_cast<size_t>(i)].connected) out.push_back(i);
    return out;
}
bool Input::IsPadConnected(int pad) {
    const PadState* p = Pad(pad);
    return p && p->connected;
}
// Not checked against the connection: a disconnected pad has an empty state and so answers false.
bool Input::GetPadButton(int pad, PadButton button) {
    const PadState* p = Pad(pad);
    return p && p->held[static_cast<size_t>(button)];
}
bool Input::GetPadButtonDown(int pad, PadButton button) {
    const PadState* p = Pad(pad);
    return p && p->down[static_cast<size_t>(button)];
}
bool Input::GetPadButtonUp(int pad, PadButton button) {
    const PadState* p = Pad(pad);
    return p && p->up[static_cast<size_t>(button)];
}
float Input::GetPadAxis(int pad, PadAxis axis) {
    const PadState* p = Pad(pad);
    return p ? p->axes[static_cast<size_t>(axis)] : 0.0f;
}
Event<int>& Input::onPadConnected() {
    return S().padConnected;
}
Event<int>& Input::onPadDisconnected() {
    return S().padDisconnected;
}

InputDevice Input::lastDevice() {
    return S().lastDevice;
}
bool Input::UsedThisFrame(InputDevice device) {
    return S().usedThisFrame[static_cast<size_t>(device)];
}

const std::string& Input::inputString() {
    return S().text;
}
bool Input::textInputActive() {
    return S().textInputActive;
}
void Input::setTextInputActive(bool active) {
    S().textInputActive = active;
}

bool Input::hasFocus() {
    return S().focus;
}
Event<bool>& Input::onFocusChanged() {
    return S().focusChanged;
}
Event<int, int>& Input::onResized() {
    return S().resized;
}

// Call once per frame before feeding that frame's events; run after them, it would wipe their down
// and up flags.
void Input::BeginFrame() {
    State& s = S();
    s.keyDown.reset();
    s.keyUp.reset();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.wheel = Vector2::zero;
    s.text.clear();
    s.usedThisFrame.reset();
    // Finished touches go before the loop below marks new ones Ended, so those stay visible for a
    // frame. A quick tap is Began in frame 1, Ended in frame 2 and gone in frame 3.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.deltaPosition = Vector2::zero;
        const bool ends = std::ranges::find(s.endNextFrame, t.fingerId) != s.endNextFrame.end();
        t.phase = ends ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    // Cleared after use, or a later touch with the same finger number would be ended too.
    s.endNextFrame.clear();
    for (PadState& p : s.pads) {
        p.down.reset();
        p.up.reset();
    }
}

// Reports everything held as released in this frame. The real release, should it arrive later,
// finds nothing held and sets no second up flag.
void Input::ReleaseAll() {
    State& s = S();
    s.keyUp |= s.keyHeld;
    s.keyHeld.reset();
    for (size_t b = 0; b < s.mouseHeld.size(); ++b) {
        // Keeps an up flag already set by a release earlier in the frame.
        s.mouseUp[b] = s.mouseUp[b] || s.mouseHeld[b];
        s.mouseHeld[b] = false;
    }
    // Canceled touches are skipped by FindTouch, so later moves of those fingers do nothing, and
    // the next BeginFrame removes them.
    for (Touch& t : s.touches)
        t.phase = TouchPhase::Canceled;
    s.endNextFrame.clear();
    for (PadState& p : s.pads) {
        p.up |= p.held;
        p.held.reset();
    }
}

// Applies one event at once, and listeners run inside the call. A press and release within one
// frame leave both the down and the up flag set, with held false, so a short press is still seen.
void Input::Feed(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::None:
            break;
        case T::KeyDown:
            if (e.key == KeyCode::None) break;
            Used(InputDevice::Keyboard);
            // Repeated key-down events for a held key set no new down flag.
            if (!s.keyHeld[KeySlot(e.key)]) s.keyDown.set(KeySlot(e.key));
            s.keyHeld.set(KeySlot(e.key));
            break;
        case T::KeyUp:
            if (e.key == KeyCode::None) break;
            if (s.keyHeld[KeySlot(e.key)]) s.keyUp.set(KeySlot(e.key));
            s.keyHeld.reset(KeySlot(e.key));
            break;
        case T::MouseMove:
            s.mouse = e.position;
            // Without the button held there is no finger to move; the pointer position is updated
            // either way.
            if (s.mouseAsTouch && s.mouseHeld[0]) TouchMove(kMouseFingerId, e.position);
            break;
        case T::MouseDown:
            if (!ValidButton(e.index)) break;
            s.mouse = e.position;
            if (!s.mouseHeld[static_cast<size_t>(e.index)]) s.mouseDown[static_cast<size_t>(e.index)] = true;
            s.mouseHeld[static_cast<size_t>(e.index)] = true;
            if (s.mouseAsTouch && e.index == 0) TouchDown(kMouseFingerId, e.position);
            break;
        case T::MouseUp:
            if (!ValidButton(e.index)) break;
            s.mouse = e.position;
            if (s.mouseHeld[static_cast<size_t>(e.index)]) s.mouseUp[static_cast<size_t>(e.index)] = true;
            s.mouseHeld[static_cast<size_t>(e.index)] = false;
            // Not tied to mouseAsTouch, so a touch begun before that was switched off still ends.
            // With no such touch TouchUp does nothing.
            if (e.index == 0) TouchUp(kMouseFingerId, e.position);
            break;
        case T::MouseWheel:
            // Several wheel events in a frame add up.
            s.wheel.y += e.value;
            break;
        case T::TouchDown:
            // Negative numbers are refused for fingers that come from a touch device.
            if (e.index < 0) break;
            Used(InputDevice::Touch);
            TouchDown(e.index, e.position);
            break;
        case T::TouchMove:
            TouchMove(e.index, e.position);
            break;
        case T::TouchUp:
            TouchUp(e.index, e.position);
            break;
        case T::PadConnected:
            // A repeated connect is ignored, so held buttons survive it and listeners hear of each
            // connection once. The state is reset and marked connected before they run.
            if (PadState* p = Pad(e.index); p && !p->connected) {
                *p = PadState{};
                p->connected = true;
                s.padConnected.Invoke(e.index);
            }
            break;
        case T::PadDisconnected:
            // Resetting drops held buttons without setting their up flags. Listeners already find
            // the pad disconnected.
            if (PadState* p = Pad(e.index); p && p->connected) {
                *p = PadState{};
                s.padDisconnected.Invoke(e.index);
            }
            break;
        case T::PadButtonDown:
            if (PadState* p = Pad(e.index); p && p->connected) {
                const auto b = static_cast<size_t>(e.padButton);
                Used(InputDevice::Controller);
                // The down flag depends on the old held bit, so this test must come before the bit
                // is set.
                if (!p->held[b]) p->down.set(b);
                p->held.set(b);
            }
            break;
        case T::PadButtonUp:
            if (PadState* p = Pad(e.index); p && p->connected) {
                const auto b = static_cast<size_t>(e.padButton);
                if (p->held[b]) p->up.set(b);
                p->held.reset(b);
            }
            break;
        case T::PadAxisMoved:
            if (PadState* p = Pad(e.index); p && p->connected) {
                p->axes[static_cast<size_t>(e.padAxis)] = std::clamp(e.value, -1.0f, 1.0f);
                // Small leans are stored but do not change the last device: 0.2 moves the axis,
                // while 0.5 or -0.5 also counts as use.
                if (std::fabs(e.value) >= kAxisPlayed) Used(InputDevice::Controller);
            }
            break;
        case T::Focus: {
            const bool focus = e.value != 0;
            // A repeated report of the same focus neither releases input nor calls listeners.
            if (focus == s.focus) break;
            s.focus = focus;
            // Key releases may go to another window once focus is lost, which would leave keys
            // held. Releasing before the event lets listeners see the cleared state.
            if (!focus) ReleaseAll();
            s.focusChanged.Invoke(focus);
            break;
        }
        case T::Resize:
            // A resize event carries width and height in its position field.
            s.resized.Invoke(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            break;
        case T::Quit:
            Platform::Quit();
            break;
        case T::TextInput:
            // Appends, since one frame can bring several pieces of text; BeginFrame empties it.
            s.text += e.text;
            break;
    }
}

}  // namespace bg
