#include "input/DlgGamePadCommon.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "move/Direction.h"

namespace bg {
namespace {

struct DirectionKey {
    KeyCode key;
    KeyCode alias;
    PadButton padButton;
    Vector2 direction;
};
// In the order that settles keys pressed in the same frame.
constexpr std::array<DirectionKey, 4> kDirectionKeys{{
    {KeyCode::A, KeyCode::LeftArrow, PadButton::DPadLeft, {-1, 0}},
    {KeyCode::D, KeyCode::RightArrow, PadButton::DPadRight, {1, 0}},
    {KeyCode::W, KeyCode::UpArrow, PadButton::DPadUp, {0, 1}},
    {KeyCode::S, KeyCode::DownArrow, PadButton::DPadDown, {0, -1}},
}};

struct FireKey {
    KeyCode key;
    KeyCode alias;
    std::optional<PadButton> padButton;
    Event<> DlgGamePadCommon::*down;
    Event<> DlgGamePadCommon::*up;
};
const std::array<FireKey, 4> kFireKeys{{
    {KeyCode::J, KeyCode::Space, PadButton::A, &DlgGamePadCommon::onFire1Down, &DlgGamePadCommon::onFire1Up},
    {KeyCode::K, KeyCode::None, PadButton::B, &DlgGamePadCommon::onFire2Down, &DlgGamePadCommon::onFire2Up},
    {KeyCode::U, KeyCode::None, std::nullopt, &DlgGamePadCommon::onFire3Down, &DlgGamePadCommon::onFire3Up},
    {KeyCode::I, KeyCode::None, std::nullopt, &DlgGamePadCommon::onFire4Down, &DlgGamePadCommon::onFire4Up},
}};

// How far a stick leans before it steers.
constexpr float kStickDeadZone = 0.5f;

// Keys typed into a text field (a map's name in the editor) neither steer nor fire.
bool KeyHeld(KeyCode key, KeyCode alias) {
    if (Input::textInputActive()) return false;
    return Input::GetKey(key) || (alias != KeyCode::None && Input::GetKey(alias));
}

template <bool (*Key)(KeyCode), bool (*Pad)(int, PadButton)>
bool AnyFire(const FireKey& fire) {
    if (Input::textInputActive()) return false;
    if (Key(fire.key) || (fire.alias != KeyCode::None && Key(fire.alias))) return true;
    if (!fire.padButton) return false;
    for (int pad : Input::connectedPads())
        if (Pad(pad, *fire.padButton)) return true;
    return false;
}

}  // namespace

void DlgGamePadCommon::NotifyDirection(Vector2 direction) {
    if (direction != m_lastDirection) {
        const Vector2 last = m_lastDirection;
        m_lastDirection = direction;
        if (last != Vector2::zero) onDirectionUp.Invoke(last);
        if (direction != Vector2::zero) {
            onDirectionDown.Invoke(direction);
            onDirectionPress.Invoke(direction);
        }
    } else if (direction != Vector2::zero) {
        onDirectionPress.Invoke(direction);
    }
}

void DlgGamePadCommon::NotifyTouchDirection(Vector2 direction) {
    m_touchDirection = direction;
    if (m_polledDirection == Vector2::zero) NotifyDirection(direction);
}

void DlgGamePadCommon::ProcessEditorKeyboard() {
    const Vector2 polled = PollKeyboardDirection();
    if (polled != Vector2::zero)
        NotifyDirection(polled);
    else if (m_polledDirection != Vector2::zero)
        NotifyDirection(m_touchDirection);
    m_polledDirection = polled;
    PollFireButtons();
}

Vector2 DlgGamePadCommon::PollKeyboardDirection() {
    std::erase_if(m_heldKeys, [](int i) { return !KeyHeld(kDirectionKeys[i].key, kDirectionKeys[i].alias); });
    // Newly held keys go on top, the first of the table topmost.
    for (int i = static_cast<int>(kDirectionKeys.size()) - 1; i >= 0; --i) {
        const DirectionKey& k = kDirectionKeys[i];
        if (KeyHeld(k.key, k.alias) && std::find(m_heldKeys.begin(), m_heldKeys.end(), i) == m_heldKeys.end())
            m_heldKeys.push_back(i);
    }
    return m_heldKeys.empty() ? PollPadDirection() : kDirectionKeys[m_heldKeys.back()].direction;
}

Vector2 DlgGamePadCommon::PollPadDirection() {
    for (int pad : Input::connectedPads()) {
        const Vector2 stick(Input::GetPadAxis(pad, PadAxis::LeftX), Input::GetPadAxis(pad, PadAxis::LeftY));
        if (stick.magnitude() >= kStickDeadZone)
            return Direction::GetDIRVector(Direction::GetDir4(Vector2::zero, stick));
        for (const DirectionKey& k : kDirectionKeys)
            if (Input::GetPadButton(pad, k.padButton)) return k.direction;
    }
    return Vector2::zero;
}

void DlgGamePadCommon::PollFireButtons() const {
    for (const FireKey& fire : kFireKeys) {
        if (AnyFire<Input::GetKeyDown, Input::GetPadButtonDown>(fire)) (this->*fire.down).Invoke();
        if (AnyFire<Input::GetKeyUp, Input::GetPadButtonUp>(fire)) (this->*fire.up).Invoke();
    }
}

void DlgGamePadCommon::Update() {
    DlgBase::Update();
    // Keys and sticks steer only while the game runs; a release missed meanwhile is seen afterwards.
    if (Time::timeScale() >= 0.001f) ProcessEditorKeyboard();
}

void DlgGamePadCommon::OnDisable() {
    // A hidden pad hears no release: it lets go of the touch now.
    if (m_touchDirection != Vector2::zero) NotifyTouchDirection(Vector2::zero);
    DlgBase::OnDisable();
}

template <Event<> DlgGamePadCommon::*Down, Event<> DlgGamePadCommon::*Up>
void DlgGamePadCommon::RegisterFireEvent(RectTransform* trFireButton, bool bRegister) {
    GamePadListener::Subscribe(trFireButton, bRegister, {this, &DlgGamePadCommon::Raise<Down>},
                               {this, &DlgGamePadCommon::Raise<Up>});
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
