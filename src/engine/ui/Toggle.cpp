/*
 * Switches toggles and keeps those of a group exclusive. Clicks and setters go through
 * Toggle::Set, which stores the state, has the group turn the others off, then updates the graphic
 * and fires the event. A group knows just the toggles registered with it, which they do when
 * enabled and undo when disabled.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace bg {

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_group.get()) old->Unregister(this);
    m_group.set(group);
    // A toggle that is not active yet registers later, in OnEnable.
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        if (m_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_group.get()) g->Register(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = m_group.get()) g->Unregister(this);
    Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) setIsOn(!m_isOn);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    ToggleGroup* g = m_group.get();
    // The last one on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff() && g->ActiveToggles().size() == 1) return;
    // Stored before the group is told: the group then calls Set(false) on the old toggle, which
    // finds two toggles on and so passes the check above.
    m_isOn = on;
    if (on && g) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = m_graphic.get()) g->setEnabled(m_isOn);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::ranges::any_of(m_toggles, [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : m_toggles)
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Loops over a copy, since a listener may enable or disable toggles and so change m_toggles.
    // The state is written directly because Set would refuse to turn the last one off.
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        if (!t->isOn()) continue;
        t->m_isOn = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Register(Toggle* t) {
    if (std::ranges::find(m_toggles, t) == m_toggles.end()) m_toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(m_toggles, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != on && t->isOn()) t->Set(false, notify);
}

BG_REGISTER_COMPONENT(Toggle, Selectable, BG_FIELD(m_isOn), BG_FIELD(m_graphic), BG_FIELD(m_group))
BG_REGISTER_COMPONENT(ToggleGroup, Component, BG_FIELD(m_allowSwitchOff))

}  // namespace bg
