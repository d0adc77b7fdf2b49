#pragma once
// Confines what its object's descendants draw, and where they take pointer hits, to its rectangle
// (the viewport of a scroll view).
#include "engine/ComponentRegistry.h"

namespace bg {

class RectMask2D : public Component {
    BG_COMPONENT(RectMask2D)
};

}  // namespace bg
