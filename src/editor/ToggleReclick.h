#pragma once
// Beside a toggle of a group: reports a click on the toggle while it is already on, which the toggle
// itself ignores (the editor closes or reopens its kind list that way).
#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"
#include "engine/ui/EventSystem.h"

namespace bg {

class ToggleReclick : public Component, public IPointerDownHandler, public IPointerClickHandler {
    BG_COMPONENT(ToggleReclick)
public:
    Event<> onReclick;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

private:
    bool m_wasOn = false;
};

}  // namespace bg
