#include "input/GamePadListener.h"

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

BG_REGISTER_COMPONENT(GamePadListener, Component)

}  // namespace bg
