#include "input/PointerListener.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace bg {

void PointerListener::Listen(SceneObject& go, const PointerHandlers& handlers, bool listen) {
    auto* listener = listen ? go.GetOrAddComponent<PointerListener>() : go.GetComponent<PointerListener>();
    if (!listener) return;
    const std::pair<Event<const PointerEventData&>*, const Delegate<void(const PointerEventData&)>*> pairs[] = {
        {&listener->onClickHandler, &handlers.click},
        {&listener->onBeginDragHandler, &handlers.beginDrag},
        {&listener->onDragHandler, &handlers.drag},
        {&listener->onEndDragHandler, &handlers.endDrag}};
    for (auto [event, handler] : pairs) {
        if (handler->IsEmpty()) continue;
        if (listen)
            *event += *handler;
        else
            *event -= *handler;
    }
    if (!listen && listener->onClickHandler.empty() && listener->onBeginDragHandler.empty() &&
        listener->onDragHandler.empty() && listener->onEndDragHandler.empty())
        Destroy(listener);
}

void PointerListener::OnPointerClick(PointerEventData& e) {
    onClickHandler.Invoke(e);
}

void PointerListener::OnBeginDrag(PointerEventData& e) {
    onBeginDragHandler.Invoke(e);
}

void PointerListener::OnDrag(PointerEventData& e) {
    onDragHandler.Invoke(e);
}

void PointerListener::OnEndDrag(PointerEventData& e) {
    onEndDragHandler.Invoke(e);
}

BG_REGISTER_COMPONENT(PointerListener, Component)

}  // namespace bg
