/*
 * Drains SDL's event queue, translates what the engine knows into InputEvents and feeds them to
 * Input. Pump does the translating. Controllers and fingers need state between events, since SDL
 * names them by ids of its own while Input wants small numbers: m_pads holds the open controllers,
 * m_padSlots the numbers of those that play, and m_fingers the numbers of the fingers now down. A
 * controller can be open without a number; it then waits, and its events are ignored until
 * CloseController frees one.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace bg {
namespace {

// Keys with scattered codes go through the switch, two consecutive runs by offset, and the rest by
// their ASCII code. Delete needs no case, as it is 127 on both sides.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        // SDL numbers keypad 0 after keypad 9, so it cannot join the run below.
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        default:
            break;
    }
    // Keypad 5 is four past SDLK_KP_1, giving 257 + 4 = 261.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // Printable keys share their ASCII codes, letters in lower case as SDL gives them.
    if (k > 0 && k < 128 && EnumIsDefined(static_cast<KeyCode>(k))) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

// SDL counts left, middle, right, while Input wants left, right, middle, so subtracting one would
// swap the last two. Side buttons give -1, which Pump drops.
int MapMouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

float AxisValue(Uint8 axis, Sint16 raw) {
    // A signed 16-bit value reaches one step further down than up, so each side has its own
    // divisor and both ends land exactly on -1 and 1. A stick pushed fully up reads -32768,
    // becomes -1 and is returned as 1.
    const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    // SDL's sticks point down for positive y; ours point up.
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

}  // namespace

SdlInput::SdlInput(Window& window) : m_window(window) {
    // A failure here is only logged; keyboard, mouse and touch go on without controllers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("SdlInput: no game controller support: {}", SDL_GetError());
    // Touches reach us as touches; SDL's copies of them as mouse events are skipped in Pump.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Controllers already plugged in arrive as "added" events on the first pump.
}

// Handles are closed while the subsystem still runs. m_pads includes the waiting controllers, so
// they are closed as well.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Gives a finger the lowest free number and keeps it until the finger lifts. With fingers on 0 and
// 1, lifting the first lets the next one take 0 while the other stays 1. Without `create`, an
// unknown finger gives -1.
int SdlInput::FingerSlot(int64_t fingerId, bool create) {
    if (auto it = m_fingers.find(fingerId); it != m_fingers.end()) return it->second;
    if (!create) return -1;
    int slot = 0;
    // Tries 0, 1, 2 and so on against the numbers in use. The break skips the increment, so `slot`
    // stays on the free one: with 0 and 2 taken it ends at 1.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (const auto& [id, s] : m_fingers)
            taken = taken || s == slot;
        if (!taken) break;
    }
    m_fingers[fingerId] = slot;
    return slot;
}

// The device index serves only to open the controller; from then on SDL's events name it by
// instance id, which is the key of both maps.
void SdlInput::OpenController(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("SdlInput: controller {} does not open: {}", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening a controller that is already open returns the same handle with one more reference,
    // so this close drops just the extra one.
    if (m_pads.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    // Stored before GiveSlot, which reads the handle from m_pads for its log line. The entry stays
    // even when no number is free, and that is how a controller waits.
    m_pads[id] = pad;
    if (!GiveSlot(id))
        Log::Warning("SdlInput: controller \"{}\" waits: {} controllers play already.",
                     SDL_GameControllerName(pad), kMaxControllers);
}

// Takes the lowest number that Input does not hold as connected, so pads connected by an input
// script are passed over too. The handle must already be in m_pads; CloseController calls this
// while iterating that map, and the lookup must not insert.
bool SdlInput::GiveSlot(int32_t instanceId) {
    int slot = 0;
    while (slot < kMaxControllers && Input::IsPadConnected(slot))
        ++slot;
    if (slot == kMaxControllers) return false;
    m_padSlots[instanceId] = slot;
    Log::Info("SdlInput: controller {} \"{}\" connected.", slot,
              SDL_GameControllerName(static_cast<SDL_GameController*>(m_pads[instanceId])));
    InputEvent e;
    e.type = InputEvent::Type::PadConnected;
    e.index = slot;
    Input::Feed(e);
    return true;
}

void SdlInput::CloseController(int32_t instanceId) {
    auto it = m_pads.find(instanceId);
    if (it == m_pads.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    m_pads.erase(it);
    auto slot = m_padSlots.find(instanceId);
    // A controller that was still waiting was never announced, so it leaves without an event.
    if (slot == m_padSlots.end()) return;
    InputEvent e;
    e.type = InputEvent::Type::PadDisconnected;
    // The number is copied out before the erase makes the iterator invalid.
    e.index = slot->second;
    m_padSlots.erase(slot);
    Log::Info("SdlInput: controller {} disconnected.", e.index);
    // Input has to hear of the disconnect before the search below, because GiveSlot asks it which
    // numbers are free. One number was freed, so the loop stops at the first controller that gets
    // it.
    Input::Feed(e);
    // A controller that waited for a free number takes it.
    for (const auto& [id, handle] : m_pads)
        if (!m_padSlots.count(id) && GiveSlot(id)) break;
}

// Belongs after Input::BeginFrame, so that the events count for the frame that has just begun.
void SdlInput::Pump() {
    using T = InputEvent::Type;
    const float scale = m_window.pixelScale();
    // SDL gives window units from the top-left corner; Input wants pixels from the lower left.
    // With scale 2 and a height of 1440, (100, 50) becomes (200, 1340).
    auto pointer = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * scale,
                       static_cast<float>(Screen::height()) - static_cast<float>(y) * scale);
    };
    // Input methods open only while a text field wants text.
    if (Input::textInputActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (Input::textInputActive())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        InputEvent e;
        // In this switch `break` leads to the Feed at the bottom, while `continue` moves on to the
        // next SDL event and feeds nothing.
        switch (ev.type) {
            case SDL_QUIT:
                e.type = T::Quit;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // SDL repeats the key-down while a key is held; only the real press may pass.
                if (ev.key.repeat) continue;
                e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
                e.key = MapKey(ev.key.keysym.sym);
                // F11 and Alt+Return switch fullscreen here and are still fed as ordinary key
                // presses afterwards.
                if (e.type == T::KeyDown &&
                    (ev.key.keysym.sym == SDLK_F11 ||
                     (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT))))
                    m_window.ToggleFullscreen();
                if (e.key == KeyCode::None) continue;
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) continue;
                e.type = T::MouseMove;
                e.position = pointer(ev.motion.x, ev.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID) continue;
                e.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                e.index = MapMouseButton(ev.button.button);
                e.position = pointer(ev.button.x, ev.button.y);
                if (e.index < 0) continue;
                break;
            case SDL_MOUSEWHEEL:
                if (ev.wheel.which == SDL_TOUCH_MOUSEID) continue;
                e.type = T::MouseWheel;
                // With a flipped wheel SDL reports the opposite sign, so it is turned back.
                e.value = static_cast<float>(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y
                                                                                          : ev.wheel.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                e.type = ev.type == SDL_FINGERDOWN ? T::TouchDown
                         : ev.type == SDL_FINGERUP ? T::TouchUp
                                                   : T::TouchMove;
                // Only a touch down may create a number. A move or release of a finger that has
                // none is dropped.
                e.index = FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                if (e.index < 0) continue;
                // The event already holds the number, so the release still reports it while the
                // next finger may reuse it.
                if (ev.type == SDL_FINGERUP) m_fingers.erase(ev.tfinger.fingerId);
                // Finger positions are fractions of the window from the top left: (0.25, 0.25) on
                // 1280 by 720 becomes (320, 540).
                e.position = Vector2(ev.tfinger.x * static_cast<float>(Screen::width()),
                                     (1.0f - ev.tfinger.y) * static_cast<float>(Screen::height()));
                break;
            }
            case SDL_TEXTINPUT:
                e.type = T::TextInput;
                e.text = ev.text.text;
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // `which` is a device index in this event but an instance id in the removal below.
                OpenController(ev.cdevice.which);
                continue;
            case SDL_CONTROLLERDEVICEREMOVED:
                CloseController(ev.cdevice.which);
                continue;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto slot = m_padSlots.find(ev.cbutton.which);
                // Skips waiting controllers, and buttons SDL numbers beyond the ones PadButton
                // lists, before the cast below.
                if (slot == m_padSlots.end() || ev.cbutton.button > static_cast<Uint8>(PadButton::DPadRight))
                    continue;
                e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::PadButtonDown : T::PadButtonUp;
                e.index = slot->second;
                e.padButton = static_cast<PadButton>(ev.cbutton.button);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto slot = m_padSlots.find(ev.caxis.which);
                if (slot == m_padSlots.end() || ev.caxis.axis > static_cast<Uint8>(PadAxis::TriggerRight))
                    continue;
                e.type = T::PadAxisMoved;
                e.index = slot->second;
                e.padAxis = static_cast<PadAxis>(ev.caxis.axis);
                e.value = AxisValue(ev.caxis.axis, ev.caxis.value);
                break;
            }
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Refreshed first, as the event takes its size from Screen.
                    m_window.RefreshSize();
                    e.type = T::Resize;
                    e.position =
                        Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
                } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // An exposed window needs its picture drawn again, which concerns the
                    // renderer, if there is one, and not Input.
                    if (Renderer* renderer = Renderer::Instance()) renderer->Invalidate();
                    continue;
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    e.type = T::Focus;
                    e.value = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1.0f : 0.0f;
                } else {
                    continue;
                }
                break;
            default:
                continue;
        }
        Input::Feed(e);
    }
}

}  // namespace bg
