#pragma once
#include "engine/math/Vector2.h"
#include "move/Direction.h"

namespace bg {

// Movement intents and state, shared by the movement components and the roles that forward to them.
class IMove4Direction {
public:
    virtual ~IMove4Direction() = default;
    // The last step's room check refused.
    virtual bool isBlocked() const = 0;
    virtual bool isMoving() const = 0;
    // World units per second.
    virtual float moveSpeed() const = 0;
    virtual void setMoveSpeed(float speed) = 0;
    virtual Vector2 direction() const = 0;
    virtual void Move(DIR dir) = 0;
    virtual void Move(const Vector2& dir) = 0;
    virtual void StopMove() = 0;
};

}  // namespace bg
