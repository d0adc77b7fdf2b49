#pragma once
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

// Where a moving object stands and how much room it takes.
class IObject {
public:
    virtual ~IObject() = default;
    // The cell of the object's current position.
    virtual Vector2 posGrid() const = 0;
    // The size of the object's bounds.
    virtual Vector3 sizeGO() const = 0;
};

// The radius of the object's footprint on the ground: half its size's x-z diagonal.
inline float FootprintRadius(const IObject& owner) {
    const Vector3 size = owner.sizeGO();
    return std::sqrt(size.x * size.x / 4.0f + size.z * size.z / 4.0f);
}

}  // namespace bg
