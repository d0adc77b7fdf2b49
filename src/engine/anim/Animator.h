#pragma once
// Named boolean parameters that drive an object's animation ("IsAlive", "StartUp", "Dead"). Game code
// sets them; animation components read them each frame or listen for changes.
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"

namespace bg {

class Animator : public Component {
    BG_COMPONENT(Animator)
public:
    void SetBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;
    // Called with the parameter's name and new value when a value changes.
    Event<const std::string&, bool> onBoolChanged;

private:
    tsl::ordered_map<std::string, bool> m_bools;
};

}  // namespace bg
