/*
 * Subscribes handlers to a scene object's pointer events through a component created on demand,
 * which passes each click and drag start on to its subscribers.
 */
#include "input/PointerListener.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace bg {

void PointerListener::Listen(SceneObject& go, const PointerHandlers& handlers, bool listen) {
    auto* listener = listen ? go.GetOrAddComponent<PointerListener>() : go.GetComponent<PointerListener>();
    if (!listener) return;
    // Pairs each event with its handler so that both go through the same steps below.
    const std::pair<Event<const PointerEventData&>*, const Delegate<void(const PointerEventData&)>*> pairs[] =
        {{&listener->onClickHandler, &handlers.click}, {&listener->onBeginDragHandler, &handlers.beginDrag}};
    for (auto [event, handler] : pairs) {
        if (handler->IsEmpty()) continue;
        // Never twice, or a tap would count twice.
        *event -= *handler;
        if (listen) *event += *handler;
    }
    // Subscriptions made by others keep the component alive; it goes only when both events are
    // empty.
    if (!listen && listener->onClickHandler.empty() && listener->onBeginDragHandler.empty())
        Destroy(listener);
}

void PointerListener::OnPointerClick(PointerEventData& e) {
    onClickHandler.Invoke(e);
}

void PointerListener::OnBeginDrag(PointerEventData& e) {
    onBeginDragHandler.Invoke(e);
}

BG_REGISTER_COMPONENT(PointerListener, Component)

}  // namespace bg
