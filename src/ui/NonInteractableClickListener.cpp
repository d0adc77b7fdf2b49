/*
 * Recognises clicks on disabled controls by remembering for each pointer the control its press
 * landed on, which Track compares with the control under the release.
 */
#include "ui/NonInteractableClickListener.h"

#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace bg {

Selectable* NonInteractableClickListener::ControlAt(Vector2 screen) const {
    Graphic* hit = EventSystem::Raycast(screen);
    if (!hit || !hit->transform().IsChildOf(transform())) return nullptr;
    Selectable* control = hit->gameObject().GetComponentInParent<Selectable>();
    // The control found above the hit graphic may lie outside this tree, when the listener sits
    // inside a control, so it is checked as well.
    return control && control->transform().IsChildOf(transform()) ? control : nullptr;
}

void NonInteractableClickListener::Track(int pointer, Vector2 at, bool pressed, bool released) {
    // A press off the controls stores null, which replaces an older entry and makes the release
    // count for nothing.
    if (pressed) m_pressed[pointer] = ControlAt(at);
    if (!released) return;
    auto it = m_pressed.find(pointer);
    if (it == m_pressed.end()) return;
    Selectable* control = it->second.get();
    m_pressed.erase(it);
    if (control && !control->IsInteractable() && ControlAt(at) == control) cbPointerClick.Invoke(control);
}

void NonInteractableClickListener::Update() {
    Track(Input::kMouseFingerId, Input::mousePosition(), Input::GetMouseButtonDown(0),
          Input::GetMouseButtonUp(0));
    for (const Touch& t : Input::touches()) {
        // Already handled as the mouse above.
        if (t.fingerId == Input::kMouseFingerId) continue;
        Track(t.fingerId, t.position, t.phase == TouchPhase::Began,
              t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    }
}

BG_REGISTER_COMPONENT(NonInteractableClickListener, Component)

}  // namespace bg
