/*
 * Casts rays from cameras into the physics world: casters sit in one shared list while enabled,
 * and the static query asks each in turn and keeps the closest hit.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/render/Camera.h"

namespace bg {
namespace {

std::vector<PhysicsRaycaster*>& Enabled() {
    static std::vector<PhysicsRaycaster*> list;
    return list;
}

}  // namespace

const std::vector<PhysicsRaycaster*>& PhysicsRaycaster::all() {
    return Enabled();
}

void PhysicsRaycaster::OnEnable() {
    Enabled().push_back(this);
}

void PhysicsRaycaster::OnDisable() {
    std::erase(Enabled(), this);
}

bool PhysicsRaycaster::Raycast(Vector2 screenPoint, RaycastHit& hit) const {
    const Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera || !camera->isActiveAndEnabled()) return false;
    // A layer must be in both masks to be hit, and the ray reaches no farther than the camera's
    // far clip plane.
    return Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, camera->farClipPlane(),
                            m_eventMask & camera->cullingMask());
}

bool PhysicsRaycaster::RaycastAll(Vector2 screenPoint, RaycastHit& hit) {
    bool found = false;
    for (const PhysicsRaycaster* caster : Enabled()) {
        RaycastHit candidate;
        if (!caster->Raycast(screenPoint, candidate)) continue;
        // Only a strictly smaller distance replaces a hit, so on a tie the caster enabled first
        // wins.
        if (!found || candidate.distance < hit.distance) hit = candidate;
        found = true;
    }
    return found;
}

BG_REGISTER_COMPONENT(PhysicsRaycaster, Component, BG_FIELD(m_eventMask))

}  // namespace bg
