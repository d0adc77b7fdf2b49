#pragma once
#include "engine/ComponentRegistry.h"

namespace bg {

// Marks the ground object, so that a pointer ray cast can tell the ground from a placed object.
class Ground : public Component {
    BG_COMPONENT(Ground)
};

}  // namespace bg
