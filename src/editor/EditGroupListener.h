#pragma once
// Beside a control that changes the map while it is held (a slider): everything it changes between
// press and release is one step of the editor's undo. It must stand before the control on its object,
// so that the press opens the step before the control's first change.
#include "engine/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace bg {

class EditGroupListener : public Component, public IPointerDownHandler, public IPointerUpHandler {
    BG_COMPONENT(EditGroupListener)
public:
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override;

private:
    void Close();
    bool m_open = false;
};

}  // namespace bg
