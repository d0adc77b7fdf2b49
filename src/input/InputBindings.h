#pragma once
// Which keys and controller buttons play each action. Every action has two key slots and one
// controller button (any connected controller presses it); the left stick always steers as well.
// The table lives in the preferences under "KeyControls" as JSON text, action name -> {"keys":
// [name, name], "pad": name} with "None" for an empty slot. An action whose entry is damaged or
// names an unknown key keeps its default; unknown actions are ignored; each is logged.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Enum.h"
#include "engine/input/KeyCode.h"

namespace bg {

// clang-format off
#define BG_INPUT_ACTION(M_) \
    M_(Up, 0) M_(Down, 1) M_(Left, 2) M_(Right, 3) M_(Bomb, 4) M_(Attack2, 5) \
    M_(Shortcut1, 6) M_(Shortcut2, 7) M_(Shortcut3, 8) M_(Pause, 9)
BG_DEFINE_ENUM(InputAction, BG_INPUT_ACTION)
// clang-format on

struct ActionBinding {
    static constexpr size_t kKeySlots = 2;
    static constexpr size_t kPadSlot = kKeySlots;  // the slot after the keys: the controller button
    std::array<KeyCode, kKeySlots> keys{KeyCode::None, KeyCode::None};
    // PadButton::Guide stands for none: the system keeps that button for itself.
    PadButton padButton = PadButton::Guide;

    // Whether the key in `slot` (or, at kPadSlot, the button) plays `other` as well.
    bool SharesSlot(size_t slot, const ActionBinding& other) const;

    bool operator==(const ActionBinding&) const = default;
};

class InputBindings {
public:
    static constexpr std::string_view kPrefsKey = "KeyControls";

    // Loaded from the preferences on first use.
    static InputBindings& Instance();

    static ActionBinding Default(InputAction action);
    const ActionBinding& Get(InputAction action) const { return m_bindings[Index(action)]; }

    // Each stores the whole table in the preferences at once.
    void SetKey(InputAction action, size_t slot, KeyCode key);
    void SetPadButton(InputAction action, PadButton button);
    void ResetToDefaults();

    // The other actions that share a key or the controller button with this one.
    std::vector<InputAction> Conflicts(InputAction action) const;
    // Keys and buttons the player cannot take for an action: they leave dialogs, switch full screen
    // or belong to the system.
    static bool IsReservedKey(KeyCode key);

    // This frame, through any key slot or any controller; none while a text field takes the keys.
    bool Held(InputAction action) const;
    bool Down(InputAction action) const;
    bool Up(InputAction action) const;
    // Whether one of its keys is held.
    bool KeyHeld(InputAction action) const;

    // How a key or button reads on screen ("W", "Up", "Space", "A", "Start"); "–" for none.
    static std::string KeyLabel(KeyCode key);
    static std::string PadLabel(PadButton button);

    // The table as stored, and read back from such text (defaults where it is damaged).
    std::string ToJson() const;
    void FromJson(std::string_view text);
    // Reads the preferences again.
    void Load();
    // Counts the changes, so that whoever shows the bindings sees when to refresh.
    int revision() const { return m_revision; }

private:
    InputBindings();
    static size_t Index(InputAction action) { return static_cast<size_t>(action); }
    void Store();

    std::array<ActionBinding, EnumCount<InputAction>()> m_bindings;
    int m_revision = 0;
};

}  // namespace bg
