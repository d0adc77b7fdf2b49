#pragma once
#include <cstdint>
#include <limits>

#include "engine/Template.h"
#include "engine/math/Vector3.h"

namespace bg {

class BoxCollider;
class Rigidbody;
class SceneObject;

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* gameObject = nullptr;  // the object that carries the collider
    Vector3 point;                      // world point where the ray enters the collider's bounds
    float distance = 0;
};

// Scene queries against box colliders, and the simulation of rigid bodies in the fixed step.
class Physics {
public:
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

    // The nearest enabled collider on an active object of a layer in `layerMask` that the ray enters
    // within `maxDistance`. A collider whose bounds hold the origin is not hit, so a camera inside a
    // large volume still picks what lies beyond it. False for a zero or non-finite direction.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = DefaultRaycastLayers);

private:
    friend class Rigidbody;
    // Bodies join the step of the current engine while enabled; the step's hook lives exactly as long
    // as some body does, so an engine made later gets its own.
    static void AddBody(Rigidbody* body);
    static void RemoveBody(Rigidbody* body);
    static void Simulate(float dt);
};

}  // namespace bg
