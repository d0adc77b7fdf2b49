/*
 * Keeps the pointer, focus and interactable state of a control and shows it as a tint. Event
 * handlers set or clear a flag and then call UpdateLook, which derives the state afresh and
 * colours the target graphic. Focus belongs to the event system: Select only asks for it, and the
 * flag here follows its callbacks.
 */
#include "engine/ui/Selectable.h"

#include "engine/SceneObject.h"

namespace bg {

void Selectable::setInteractable(bool on) {
    if (m_interactable == on) return;
    m_interactable = on;
    // Focus is given up only if this control holds it; otherwise switching off one control would
    // clear the selection of another.
    if (!on && m_hasSelection)
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
    UpdateLook();
}

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled();
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // The order sets the precedence: a pressed control stays Pressed when the pointer slides off
    // it, because leaving clears only the inside flag.
    if (m_pointerDown) return State::Pressed;
    if (m_pointerInside) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::targetGraphic() const {
    return m_targetGraphic.path().empty() ? GetComponent<Graphic>() : m_targetGraphic.get();
}

void Selectable::SetColors(const Color& normal, const Color& highlighted, const Color& pressed,
                           const Color& disabled) {
    m_normalColor = normal;
    m_highlightedColor = highlighted;
    m_pressedColor = pressed;
    m_disabledColor = disabled;
    UpdateLook();
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic();
    if (!g) return;
    switch (currentState()) {
        case State::Normal:
            g->setTint(m_normalColor);
            break;
        case State::Highlighted:
            g->setTint(m_highlightedColor);
            break;
        case State::Pressed:
            g->setTint(m_pressedColor);
            break;
        case State::Disabled:
            g->setTint(m_disabledColor);
            break;
    }
}

void Selectable::OnEnable() {
    UpdateLook();
}

void Selectable::OnDisable() {
    // Without this reset, a control disabled during a press would come back looking pressed.
    m_pointerInside = m_pointerDown = false;
    UpdateLook();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_pointerDown = true;
    Select();
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not tied to IsInteractable, so a press still ends if the control was switched off in the
    // meantime.
    m_pointerDown = false;
    UpdateLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    UpdateLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateLook();
}

void Selectable::OnSelect() {
    m_hasSelection = true;
}

void Selectable::OnDeselect() {
    m_hasSelection = false;
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again at the click, since the control may have been switched off after the press.
    if (IsInteractable()) onClick.Invoke();
}

BG_REGISTER_COMPONENT(Selectable, Component, BG_FIELD(m_interactable), BG_FIELD(m_targetGraphic),
                      BG_FIELD(m_normalColor), BG_FIELD(m_highlightedColor), BG_FIELD(m_pressedColor),
                      BG_FIELD(m_disabledColor))
BG_REGISTER_COMPONENT(Button, Selectable)

}  // namespace bg
