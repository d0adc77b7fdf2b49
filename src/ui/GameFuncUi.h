#pragma once
// Game-wide helpers, the dialogs' part: telling the player why a reward-video button does nothing.

namespace bg {
class Transform;
}

namespace bg::GameFunc {

// The confirm tip for a video that is not loaded.
void OnVideoNotReadyClick();
// The hint listener on a video button that cannot be pressed (none: ignored).
void AddVideoButtonNonInteractableHint(Transform* button);

}  // namespace bg::GameFunc
