/*
 * Passes the UI system's pointer callbacks on to subscribers, and manages those subscriptions for
 * a rectangle through the listener on its object.
 */
#include "input/GamePadListener.h"

#include "engine/ui/RectTransform.h"

namespace bg {

void GamePadListener::OnPointerDown(PointerEventData& e) {
    onPointerDown.Invoke(e);
}

void GamePadListener::OnPointerUp(PointerEventData& e) {
    onPointerUp.Invoke(e);
}

void GamePadListener::OnDrag(PointerEventData& e) {
    onDrag.Invoke(e);
}

void GamePadListener::Subscribe(RectTransform* rect, bool bSubscribe, const Handler& down, const Handler& up,
                                const Handler& drag) {
    if (!rect) return;
    auto* listener = rect->gameObject().GetOrAddComponent<GamePadListener>();
    const std::pair<Event<const PointerEventData&>*, const Handler*> pairs[] = {
        {&listener->onPointerDown, &down}, {&listener->onPointerUp, &up}, {&listener->onDrag, &drag}};
    // Each handler is removed before it is added, so subscribing again still leaves one entry.
    // With bSubscribe false the removal is all that happens.
    for (auto [event, handler] : pairs) {
        if (handler->IsEmpty()) continue;
        *event -= *handler;
        if (bSubscribe) *event += *handler;
    }
}

BG_REGISTER_COMPONENT(GamePadListener, Component)

}  // namespace bg
