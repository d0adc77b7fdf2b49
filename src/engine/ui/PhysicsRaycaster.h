#pragma once
// Beside a camera: lets the event system hit colliders in the world with a pointer that no interface
// graphic takes. Of every enabled ray caster, the hit nearest its camera wins. Field: m_eventMask
// (the layers it hits, within the camera's culling mask).
#include <cstdint>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"

namespace bg {

class PhysicsRaycaster : public Component {
    BG_COMPONENT(PhysicsRaycaster)
public:
    // Enabled ray casters, in the order they were enabled.
    static const std::vector<PhysicsRaycaster*>& all();
    // The nearest hit of all of them at a screen point (pixels from the lower-left corner).
    static bool RaycastAll(Vector2 screenPoint, RaycastHit& hit);

    // False without an enabled camera beside it.
    bool Raycast(Vector2 screenPoint, RaycastHit& hit) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t m_eventMask = Physics::DefaultRaycastLayers;
};

}  // namespace bg
