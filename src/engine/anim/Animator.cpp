/*
 * Stores named flags and tells listeners when one changes; the first set of a name counts as a
 * change, even to false.
 */
#include "engine/anim/Animator.h"

namespace bg {

void Animator::SetBool(std::string_view name, bool value) {
    auto it = m_bools.find(std::string(name));
    if (it != m_bools.end() && it->second == value) return;
    const std::string key(name);
    // Stored before listeners run, so GetBool inside one returns the new value.
    m_bools[key] = value;
    onBoolChanged.Invoke(key, value);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = m_bools.find(std::string(name));
    return it != m_bools.end() && it->second;
}

BG_REGISTER_COMPONENT(Animator, Component)

}  // namespace bg
