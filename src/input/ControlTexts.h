#pragma once
// The texts of the controls page and of the start menu's key hints, in English and Chinese.
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "input/InputBindings.h"

namespace bg {

class ControlTexts {
public:
    // The action's name as the controls page lists it.
    static std::string ActionName(InputAction action);
    // What the controls page says while it waits for a key (or a controller button) for the action.
    static std::string PressKeyFor(InputAction action, bool padButton);
    // "{key} plays both {first} and {second}."; empty when the action shares nothing.
    static std::string Conflict(const InputBindings& bindings, InputAction action);
    static std::string Idle();
    // The start menu's line of key hints for that device, with the keys bound now.
    static std::string KeyHints(InputDevice device, const InputBindings& bindings);
};

}  // namespace bg
