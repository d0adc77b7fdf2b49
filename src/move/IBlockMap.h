#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

// The blocking queries a movement asks before it steps: true for blocked.
class IBlockMap {
public:
    virtual ~IBlockMap() = default;
    virtual bool IsGridBlocked(const Vector2& posGrid) const = 0;
    virtual bool IsPosBlocked(const Vector3& posWorld) const = 0;
};

}  // namespace bg
