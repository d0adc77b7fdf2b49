#pragma once
#include "engine/math/Vector3.h"

namespace bg {

// A movement that is not a component: its user asks for the position once per frame and lets it
// finish through Process.
class IMovement {
public:
    virtual ~IMovement() = default;
    virtual bool isMoving() const = 0;
    virtual Vector3 GetPosition() const = 0;
    virtual void Process() = 0;
};

}  // namespace bg
