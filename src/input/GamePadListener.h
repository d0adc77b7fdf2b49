#pragma once
// Added to any rectangle that must report touches (and the mouse, which acts as a touch): raises its
// events when a pointer goes down on it, is released after pressing it, or drags from it.
#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"
#include "engine/ui/EventSystem.h"

namespace bg {

class GamePadListener : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
    BG_COMPONENT(GamePadListener)
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onDrag;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
};

}  // namespace bg
