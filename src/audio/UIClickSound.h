#pragma once
// Put on a button or toggle of an interface template: a click on the control plays "Click" through
// the effect manager, when there is one. Every button and toggle of every template carries it.
#include "engine/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace bg {

class UIClickSound : public Component, public IPointerClickHandler {
    BG_COMPONENT(UIClickSound)
public:
    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;

private:
    void OnClick();
    bool m_hearsButton = false;
};

}  // namespace bg
