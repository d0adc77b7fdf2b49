#pragma once
// On a panel (or a control): raises cbPointerClick with the control when a click (press and release
// over it) lands on a control of its object tree that is not interactable, so that the panel can say
// why a disabled button does nothing. Clicks on interactable controls are ignored. It watches the
// pointers itself: a disabled control would keep the click from reaching a handler above it.
#include <map>

#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"
#include "engine/math/Vector2.h"

namespace bg {

class Selectable;

class NonInteractableClickListener : public Component {
    BG_COMPONENT(NonInteractableClickListener)
public:
    Event<Selectable*> cbPointerClick;

protected:
    void Update() override;

private:
    // The control of this tree under a screen point, or none.
    Selectable* ControlAt(Vector2 screen) const;
    void Track(int pointer, Vector2 at, bool pressed, bool released);

    std::map<int, Ref<Selectable>> m_pressed;  // by pointer
};

}  // namespace bg
