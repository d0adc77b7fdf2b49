#pragma once
// Makes a scene object tappable: every completed click on it, or on a child without a receiver of its
// own, goes to the handlers of onClickHandler; a drag that starts on it reports its start (whoever
// follows the drag reads the pointer from then on). World objects get pointer events through a
// PhysicsRaycaster beside the camera. Each subscription is called, duplicates included.
#include "core/DialogHooks.h"
#include "engine/ComponentRegistry.h"
#include "engine/Delegate.h"
#include "engine/ui/EventSystem.h"

namespace bg {

class PointerListener : public Component,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler {
    BG_COMPONENT(PointerListener)
public:
    Event<const PointerEventData&> onClickHandler;
    Event<const PointerEventData&> onBeginDragHandler;

    // Gives the object a listener when it has none and subscribes the handlers once (listen), or
    // unsubscribes them and destroys the listener once nothing listens to it. Empty handlers are left
    // out.
    static void Listen(SceneObject& go, const PointerHandlers& handlers, bool listen);

    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    // The event system starts drags only on objects that take them.
    void OnDrag(PointerEventData&) override {}
};

}  // namespace bg
