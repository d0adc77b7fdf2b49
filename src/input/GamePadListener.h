#pragma once
// Added to any rectangle that must report touches (and the mouse, which acts as a touch): raises its
// events when a pointer goes down on it, is released after pressing it, or drags from it.
#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"
#include "engine/ui/EventSystem.h"

namespace bg {

class RectTransform;

class GamePadListener : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
    BG_COMPONENT(GamePadListener)
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onDrag;

    using Handler = Delegate<void(const PointerEventData&)>;
    // Gives the rectangle a listener if it has none and subscribes the handlers (or, with
    // bSubscribe false, only removes them); never twice, or a press would count twice. An empty
    // handler is left out; a missing rectangle is skipped.
    static void Subscribe(RectTransform* rect, bool bSubscribe, const Handler& down, const Handler& up,
                          const Handler& drag = {});

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
};

}  // namespace bg
