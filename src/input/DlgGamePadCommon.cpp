/*
 * Merges touch, keyboard and controller into one stream of direction and fire events, and fades
 * the pad out during key play. Update steps the fade, then polls keys and controllers; touches
 * come in separately through NotifyTouchDirection. m_touchDirection and m_polledDirection remember
 * both sources, and a polled direction outranks the touch until it ends. Both paths meet in
 * NotifyDirection, which compares with m_lastDirection to tell a change from a direction still
 * held.
 */
#include "input/DlgGamePadCommon.h"

#include <algorithm>
#include <array>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "input/InputBindings.h"
#include "move/Direction.h"

namespace bg {
namespace {

struct DirectionAction {
    InputAction action;
    Vector2 direction;
};
// In the order that settles keys pressed in the same frame.
constexpr std::array<DirectionAction, 4> kDirections{{
    {InputAction::Left, {-1, 0}},
    {InputAction::Right, {1, 0}},
    {InputAction::Up, {0, 1}},
    {InputAction::Down, {0, -1}},
}};

// How far a stick leans before it steers.
constexpr float kStickDeadZone = 0.5f;

// Fire 3 and 4 have no action of their own; their keys stay fixed.
void PollFixedFire(KeyCode key, const Event<>& down, const Event<>& up) {
    // While text is typed, both the press and the release of the key are ignored.
    if (Input::textInputActive()) return;
    if (Input::GetKeyDown(key)) down.Invoke();
    if (Input::GetKeyUp(key)) up.Invoke();
}

}  // namespace

void DlgGamePadCommon::NotifyDirection(Vector2 direction) {
    if (direction != m_lastDirection) {
        const Vector2 last = m_lastDirection;
        // Stored before the events go out, so a handler that calls back in here already meets the
        // new direction. Going from left to up raises up(-1, 0), down(0, 1) and press(0, 1), in
        // that order.
        m_lastDirection = direction;
        if (last != Vector2::zero) onDirectionUp.Invoke(last);
        if (direction != Vector2::zero) {
            onDirectionDown.Invoke(direction);
            onDirectionPress.Invoke(direction);
        }
    } else if (direction != Vector2::zero) {
        // An unchanged direction raises the press event again on each call, which for a held key
        // means once per polled frame.
        onDirectionPress.Invoke(direction);
    }
}

void DlgGamePadCommon::NotifyTouchDirection(Vector2 direction) {
    // Remembered even while a key steers, so that ProcessEditorKeyboard can return to the finger
    // once the key is released.
    m_touchDirection = direction;
    if (m_polledDirection == Vector2::zero) NotifyDirection(direction);
}

void DlgGamePadCommon::ProcessEditorKeyboard() {
    const Vector2 polled = PollKeyboardDirection();
    if (polled != Vector2::zero)
        NotifyDirection(polled);
    else if (m_polledDirection != Vector2::zero)
        NotifyDirection(m_touchDirection);
    // Updated after the comparison above, which needs the previous frame's value to notice that
    // the last key or stick was let go.
    m_polledDirection = polled;
    PollFireButtons();
}

Vector2 DlgGamePadCommon::PollKeyboardDirection() {
    const InputBindings& bindings = InputBindings::Instance();
    auto held = [&](int i) { return bindings.KeyHeld(kDirections[static_cast<size_t>(i)].action); };
    // m_heldKeys is a stack of table indexes, with the steering key at the back. Hold Left, then
    // Up, and Up steers; release Up and Left takes over again without a new press.
    std::erase_if(m_heldKeys, [&](int i) { return !held(i); });
    // Newly held keys go on top, the first of the table topmost.
    for (int i = static_cast<int>(kDirections.size()) - 1; i >= 0; --i)
        if (held(i) && std::find(m_heldKeys.begin(), m_heldKeys.end(), i) == m_heldKeys.end())
            m_heldKeys.push_back(i);
    // Controllers are asked only when no direction key is held.
    return m_heldKeys.empty() ? PollPadDirection()
                              : kDirections[static_cast<size_t>(m_heldKeys.back())].direction;
}

Vector2 DlgGamePadCommon::PollPadDirection() {
    for (int pad : Input::connectedPads()) {
        const Vector2 stick(Input::GetPadAxis(pad, PadAxis::LeftX), Input::GetPadAxis(pad, PadAxis::LeftY));
        // The lean is measured over both axes: (0.3, 0.3) has length 0.42 and is ignored, (0.4,
        // 0.4) has 0.57 and steers. On each controller the stick comes before the buttons.
        if (stick.magnitude() >= kStickDeadZone)
            return Direction::GetDIRVector(Direction::GetDir4(Vector2::zero, stick));
        for (const DirectionAction& d : kDirections) {
            const PadButton button = InputBindings::Instance().Get(d.action).padButton;
            // Guide marks an action without a button, so it must not steer.
            if (button != PadButton::Guide && Input::GetPadButton(pad, button)) return d.direction;
        }
    }
    return Vector2::zero;
}

void DlgGamePadCommon::PollFireButtons() const {
    const InputBindings& bindings = InputBindings::Instance();
    if (bindings.Down(InputAction::Bomb)) onFire1Down.Invoke();
    if (bindings.Up(InputAction::Bomb)) onFire1Up.Invoke();
    if (bindings.Down(InputAction::Attack2)) onFire2Down.Invoke();
    if (bindings.Up(InputAction::Attack2)) onFire2Up.Invoke();
    PollFixedFire(KeyCode::U, onFire3Down, onFire3Up);
    PollFixedFire(KeyCode::I, onFire4Down, onFire4Up);
}

void DlgGamePadCommon::OnEnter() {
    DlgBase::OnEnter();
    // Opened after keyboard or controller play (the next match), it starts faded out.
    const InputDevice device = Input::lastDevice();
    if (device != InputDevice::Keyboard && device != InputDevice::Controller) return;
    // Dating the start back by the full delay makes StepVisibility keep the target at 0; with the
    // present time the pad would fade in first.
    m_keyPlaySince = Time::unscaledTime() - kHideAfter;
    m_visibility = 0;
    ApplyVisibility();
}

void DlgGamePadCommon::OnPadTouched() {
    m_keyPlaySince.reset();
}

void DlgGamePadCommon::StepVisibility() {
    const double now = Time::unscaledTime();
    // Touch is tested first and wins if both are used in one frame. Later key presses do not move
    // the start time, so the delay runs from the first one.
    if (Input::UsedThisFrame(InputDevice::Touch))
        m_keyPlaySince.reset();
    else if (!m_keyPlaySince &&
             (Input::UsedThisFrame(InputDevice::Keyboard) || Input::UsedThisFrame(InputDevice::Controller)))
        m_keyPlaySince = now;
    const float target = m_keyPlaySince && now - *m_keyPlaySince >= kHideAfter ? 0.0f : 1.0f;
    // The step is the share of the full range that this frame covers, and the clamp below stops it
    // at the target.
    const float step = Time::unscaledDeltaTime() / (target > m_visibility ? kShowSeconds : kFadeSeconds);
    const float next =
        target > m_visibility ? std::min(target, m_visibility + step) : std::max(target, m_visibility - step);
    // Without a change the walk over the child graphics is skipped.
    if (next == m_visibility) return;
    m_visibility = next;
    ApplyVisibility();
}

void DlgGamePadCommon::ApplyVisibility() const {
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true))
        g->setFade(m_visibility);
}

void DlgGamePadCommon::Update() {
    DlgBase::Update();
    // StepVisibility runs before the pause check and on unscaled time, so fading goes on while the
    // game is stopped.
    StepVisibility();
    // Keys and sticks steer only while the game runs; a release missed meanwhile is seen afterwards.
    if (Time::timeScale() < 0.001f) return;
    if (DialogTakesKeys()) {
        // The polled direction is given up once, in favour of a finger still on the pad or of
        // none. With the stack emptied, a key still held afterwards counts as newly pressed.
        if (m_polledDirection != Vector2::zero) NotifyDirection(m_touchDirection);
        m_polledDirection = Vector2::zero;
        m_heldKeys.clear();
        return;
    }
    ProcessEditorKeyboard();
}

void DlgGamePadCommon::OnDisable() {
    // A hidden pad hears no release: it lets go of the touch now.
    if (m_touchDirection != Vector2::zero) NotifyTouchDirection(Vector2::zero);
    DlgBase::OnDisable();
}

template <Event<> DlgGamePadCommon::*Down, Event<> DlgGamePadCommon::*Up>
void DlgGamePadCommon::RegisterFireEvent(RectTransform* trFireButton, bool bRegister) {
    // The two events are template arguments, so each fire button gets its own pair of Raise
    // handlers and no button number has to be stored.
    GamePadListener::Subscribe(trFireButton, bRegister, {this, &DlgGamePadCommon::Raise<Down, true>},
                               {this, &DlgGamePadCommon::Raise<Up, false>});
}

void DlgGamePadCommon::RegisterFire1Event(RectTransform* trFireButton, bool bRegister) {
    RegisterFireEvent<&DlgGamePadCommon::onFire1Down, &DlgGamePadCommon::onFire1Up>(trFireButton, bRegister);
}
void DlgGamePadCommon::RegisterFire2Event(RectTransform* trFireButton, bool bRegister) {
    RegisterFireEvent<&DlgGamePadCommon::onFire2Down, &DlgGamePadCommon::onFire2Up>(trFireButton, bRegister);
}
void DlgGamePadCommon::RegisterFire3Event(RectTransform* trFireButton, bool bRegister) {
    RegisterFireEvent<&DlgGamePadCommon::onFire3Down, &DlgGamePadCommon::onFire3Up>(trFireButton, bRegister);
}
void DlgGamePadCommon::RegisterFire4Event(RectTransform* trFireButton, bool bRegister) {
    RegisterFireEvent<&DlgGamePadCommon::onFire4Down, &DlgGamePadCommon::onFire4Up>(trFireButton, bRegister);
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgGamePadCommon, DlgBase)

}  // namespace bg
