/*
 * Samples the toggle at press and reports at click, because by then the toggle itself may have
 * turned on from that click.
 */
#include "editor/ToggleReclick.h"

#include "engine/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace bg {

void ToggleReclick::OnPointerDown(PointerEventData&) {
    const Toggle* toggle = gameObject().GetComponent<Toggle>();
    m_wasOn = toggle && toggle->isOn() && toggle->IsInteractable();
}

void ToggleReclick::OnPointerClick(PointerEventData&) {
    if (m_wasOn) onReclick.Invoke();
    m_wasOn = false;
}

BG_REGISTER_COMPONENT(ToggleReclick, Component)

}  // namespace bg
