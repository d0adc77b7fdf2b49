/*
 * Keeps one set of keys and a controller button per action, answers whether an action is held,
 * pressed or released, and saves the table as JSON in the preferences. The shared instance loads
 * on first use: defaults go in first, then each readable stored entry replaces its action's
 * default. Setters change the table and store it at once; storing and loading both raise the
 * revision. KeyCode::None stands for an empty key slot and PadButton::Guide for no button.
 */
#include "input/InputBindings.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"

namespace bg {
namespace {

// The input tests are template arguments, so held, pressed and released share one search: keys
// first, then the button on each connected controller, stopping at the first hit.
template <bool (*Key)(KeyCode), bool (*Pad)(int, PadButton)>
bool Any(const ActionBinding& b) {
    // While text is being typed, actions read as off, controller buttons included; a release in
    // that time is not reported by Up either.
    if (Input::textInputActive()) return false;
    for (KeyCode key : b.keys)
        if (Key(key)) return true;
    // Guide means no button is bound, so the controllers are not asked.
    if (b.padButton == PadButton::Guide) return false;
    for (int pad : Input::connectedPads())
        if (Pad(pad, b.padButton)) return true;
    return false;
}

bool Shares(const ActionBinding& a, const ActionBinding& b) {
    // The bound includes kPadSlot, which SharesSlot treats apart from the key slots.
    for (size_t slot = 0; slot <= ActionBinding::kPadSlot; ++slot)
        if (a.SharesSlot(slot, b)) return true;
    return false;
}

// One action's stored entry, or none when it is damaged.
std::optional<ActionBinding> ParseEntry(const nlohmann::json& entry) {
    // An entry is taken whole or not at all: a single bad field returns none, and the caller then
    // keeps that action's defaults.
    if (!entry.is_object()) return std::nullopt;
    const auto keys = entry.find("keys");
    const auto pad = entry.find("pad");
    if (keys == entry.end() || !keys->is_array() || keys->size() != ActionBinding::kKeySlots)
        return std::nullopt;
    if (pad == entry.end() || !pad->is_string()) return std::nullopt;
    ActionBinding b;
    for (size_t i = 0; i < ActionBinding::kKeySlots; ++i) {
        const auto& name = (*keys)[i];
        const std::optional<KeyCode> key =
            name.is_string() ? EnumParse<KeyCode>(name.get<std::string>()) : std::nullopt;
        // Holds stored text to the same rule as SetKey. None is not reserved, so an empty slot
        // passes.
        if (!key || InputBindings::IsReservedKey(*key)) return std::nullopt;
        b.keys[i] = *key;
    }
    const std::optional<PadButton> button = EnumParse<PadButton>(pad->get<std::string>());
    if (!button) return std::nullopt;
    b.padButton = *button;
    return b;
}

}  // namespace

InputBindings& InputBindings::Instance() {
    // Built on the first call, and the constructor loads the stored controls, so Prefs must be
    // ready by then.
    static InputBindings instance;
    return instance;
}

InputBindings::InputBindings() {
    Load();
}

ActionBinding InputBindings::Default(InputAction action) {
    using K = KeyCode;
    using P = PadButton;
    switch (action) {
        case InputAction::Up:
            return {{K::W, K::UpArrow}, P::DPadUp};
        case InputAction::Down:
            return {{K::S, K::DownArrow}, P::DPadDown};
        case InputAction::Left:
            return {{K::A, K::LeftArrow}, P::DPadLeft};
        case InputAction::Right:
            return {{K::D, K::RightArrow}, P::DPadRight};
        case InputAction::Bomb:
            return {{K::J, K::Space}, P::A};
        case InputAction::Attack2:
            return {{K::K, K::None}, P::B};
        case InputAction::Shortcut1:
            return {{K::Alpha1, K::Keypad1}, P::X};
        case InputAction::Shortcut2:
            return {{K::Alpha2, K::Keypad2}, P::Y};
        case InputAction::Shortcut3:
            return {{K::Alpha3, K::Keypad3}, P::RightShoulder};
        case InputAction::Pause:
            return {{K::P, K::None}, P::Start};
    }
    // An action without a case above ends here with a default-built binding, so a new action needs
    // its own case.
    return {};
}

void InputBindings::SetKey(InputAction action, size_t slot, KeyCode key) {
    // A bad slot or a reserved key changes nothing and stores nothing. None empties the slot. A
    // key already used elsewhere is accepted; Conflicts is what reports it.
    if (slot >= ActionBinding::kKeySlots || IsReservedKey(key)) return;
    m_bindings[Index(action)].keys[slot] = key;
    Store();
}

void InputBindings::SetPadButton(InputAction action, PadButton button) {
    // Passing Guide unbinds the button.
    m_bindings[Index(action)].padButton = button;
    Store();
}

void InputBindings::ResetToDefaults() {
    for (InputAction action : EnumValues<InputAction>())
        m_bindings[Index(action)] = Default(action);
    Store();
}

bool ActionBinding::SharesSlot(size_t slot, const ActionBinding& other) const {
    // Unbound never counts as shared. Attack2 and Pause both have None as their second default key
    // and still do not conflict.
    if (slot == kPadSlot) return padButton != PadButton::Guide && padButton == other.padButton;
    // A key is looked for in all of the other action's slots, so one action's first key can clash
    // with another's second.
    return keys[slot] != KeyCode::None && std::ranges::find(other.keys, keys[slot]) != other.keys.end();
}

std::vector<InputAction> InputBindings::Conflicts(InputAction action) const {
    std::vector<InputAction> out;
    // Sharing works both ways: with Bomb's first key set to K, Bomb lists Attack2 and Attack2
    // lists Bomb.
    for (InputAction other : EnumValues<InputAction>())
        if (other != action && Shares(Get(action), Get(other))) out.push_back(other);
    return out;
}

bool InputBindings::IsReservedKey(KeyCode key) {
    return key == KeyCode::Escape || key == KeyCode::Tab || key == KeyCode::F11;
}

bool InputBindings::Held(InputAction action) const {
    return Any<Input::GetKey, Input::GetPadButton>(Get(action));
}
bool InputBindings::Down(InputAction action) const {
    return Any<Input::GetKeyDown, Input::GetPadButtonDown>(Get(action));
}
// Looks at each key by itself: with J and Space both held for Bomb, letting go of J makes this
// true while Held stays true through Space.
bool InputBindings::Up(InputAction action) const {
    return Any<Input::GetKeyUp, Input::GetPadButtonUp>(Get(action));
}

bool InputBindings::KeyHeld(InputAction action) const {
    ActionBinding keysOnly = Get(action);
    // Works on a copy; Guide makes the search stop before it reaches the controllers.
    keysOnly.padButton = PadButton::Guide;
    return Any<Input::GetKey, Input::GetPadButton>(keysOnly);
}

std::string InputBindings::KeyLabel(KeyCode key) {
    const int v = static_cast<int>(key);
    if (key == KeyCode::None) return "–";
    // Letter codes are the lower-case characters: 'j' is 106, and 106 - 97 + 65 gives 74, 'J'.
    if (v >= 'a' && v <= 'z') return std::string(1, static_cast<char>(v - 'a' + 'A'));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return std::string(1, static_cast<char>(v));
    // The digit is the distance from Keypad0, so Keypad7 reads "Num 7".
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
        return "Num " + std::to_string(v - static_cast<int>(KeyCode::Keypad0));
    // The punctuation range below starts just after the space character, so Space is answered
    // here.
    if (key == KeyCode::Space) return "Space";
    // Punctuation reads as itself.
    if (v > ' ' && v < 127) return std::string(1, static_cast<char>(v));
    switch (key) {
        case KeyCode::KeypadPeriod:
            return "Num .";
        case KeyCode::KeypadDivide:
            return "Num /";
        case KeyCode::KeypadMultiply:
            return "Num *";
        case KeyCode::KeypadMinus:
            return "Num -";
        case KeyCode::KeypadPlus:
            return "Num +";
        case KeyCode::KeypadEnter:
            return "Num Enter";
        case KeyCode::LeftShift:
            return "L Shift";
        case KeyCode::RightShift:
            return "R Shift";
        case KeyCode::LeftControl:
            return "L Ctrl";
        case KeyCode::RightControl:
            return "R Ctrl";
        case KeyCode::LeftAlt:
            return "L Alt";
        case KeyCode::RightAlt:
            return "R Alt";
        case KeyCode::PageUp:
            return "Page Up";
        case KeyCode::PageDown:
            return "Page Down";
        case KeyCode::UpArrow:
            return "Up";
        case KeyCode::DownArrow:
            return "Down";
        case KeyCode::LeftArrow:
            return "Left";
        case KeyCode::RightArrow:
            return "Right";
        default:
            return EnumName(key);
    }
}

std::string InputBindings::PadLabel(PadButton button) {
    switch (button) {
        // No button reads as the same dash that KeyLabel gives for no key.
        case PadButton::Guide:
            return "–";
        case PadButton::LeftShoulder:
            return "LB";
        case PadButton::RightShoulder:
            return "RB";
        case PadButton::LeftStick:
            return "L3";
        case PadButton::RightStick:
            return "R3";
        case PadButton::DPadUp:
            return "D-pad up";
        case PadButton::DPadDown:
            return "D-pad down";
        case PadButton::DPadLeft:
            return "D-pad left";
        case PadButton::DPadRight:
            return "D-pad right";
        default:
            return EnumName(button);
    }
}

std::string InputBindings::ToJson() const {
    // The ordered kind keeps the actions in enum order instead of sorting them by name.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (InputAction action : EnumValues<InputAction>()) {
        const ActionBinding& b = Get(action);
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (KeyCode key : b.keys)
            keys.push_back(EnumName(key));
        // Names are stored rather than numbers, so renumbering an enum leaves saved controls
        // readable, while renaming a value makes entries that use it unreadable. The nested
        // braces, pairs that each begin with a string, build a JSON object.
        out[EnumName(action)] = {{"keys", keys}, {"pad", EnumName(b.padButton)}};
    }
    return out.dump();
}

void InputBindings::FromJson(std::string_view text) {
    // Raised ahead of the early returns, since even empty or unreadable text resets the table.
    ++m_revision;
    // Defaults first, so an action the stored text leaves out still has its controls.
    for (InputAction action : EnumValues<InputAction>())
        m_bindings[Index(action)] = Default(action);
    if (text.empty()) return;
    // With exceptions turned off, a parse error gives a discarded value, which is not an object
    // and so meets the check below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("InputBindings: the stored controls are not readable; the default controls apply.");
        return;
    }
    // A bad entry costs only itself: if Bomb's is damaged, Bomb stays on J and Space while a good
    // entry for Up still applies.
    for (const auto& [name, entry] : json.items()) {
        const std::optional<InputAction> action = EnumParse<InputAction>(name);
        if (!action) {
            Log::Warning("InputBindings: the stored controls name an unknown action \"{}\"; it is ignored.",
                         name);
            continue;
        }
        if (const std::optional<ActionBinding> b = ParseEntry(entry))
            m_bindings[Index(*action)] = *b;
        else
            Log::Warning("InputBindings: the stored controls of {} are damaged; its default controls apply.",
                         name);
    }
}

void InputBindings::Load() {
    // Nothing is written back here; defaults standing in for damaged entries reach the preferences
    // with the next change.
    FromJson(Prefs::GetString(kPrefsKey));
}

void InputBindings::Store() {
    // Lets a holder of an earlier revision number see that the bindings have changed.
    ++m_revision;
    Prefs::SetString(kPrefsKey, ToJson());
    Prefs::Save();
}

}  // namespace bg
