/*
 * Finds the nearest box collider a ray enters, and moves the rigid bodies that have joined the
 * simulation. The bodies sit in one shared list of plain pointers that owns none of them: the
 * first to join hooks Simulate into the engine's PhysicsStep phase, and the last to leave removes
 * that hook. Raycast does not use this list; it asks the engine for the colliders on each call.
 * Nothing here takes a lock.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace bg {
namespace {

struct Simulation {
    std::vector<Rigidbody*> bodies;
    Engine* engine = nullptr;
    Engine::HookId hook = 0;
};

Simulation& TheSimulation() {
    static Simulation s;
    return s;
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The range test comes first because shifting by a negative count, or by 32 or more, is undefined.
bool InMask(int layer, uint32_t mask) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Slab test of a ray (unit direction) against a box: the distance at which it enters, none when it
// misses or starts inside.
bool EnterDistance(const Vector3& origin, const Vector3& dir, const Bounds& box, float& enter) {
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = dir[axis], lo = box.min[axis], hi = box.max[axis];
        // A ray parallel to this pair of faces never crosses them, and dividing would give NaN for
        // an origin exactly on a face.
        if (d == 0.0f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        // From x = 0 along +x, a box spanning 2 to 5 gives t1 = 2 and t2 = 5; the ray enters at
        // the largest near value of the three axes.
        float t1 = (lo - o) / d, t2 = (hi - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tNear < 0.0f) return false;
    enter = tNear;
    return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    const Vector3 dir = ray.direction.normalized();
    // Written as a negation so that a NaN maxDistance is refused too.
    if (!IsFinite(ray.origin) || !IsFinite(dir) || dir == Vector3::zero || !(maxDistance >= 0)) return false;
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* c : Engine::Instance().FindObjectsOfType<BoxCollider>()) {
        if (!c->enabled() || !InMask(c->gameObject().layer(), layerMask)) continue;
        float d = 0;
        // A hit at exactly maxDistance counts, while of two colliders at equal distance the first
        // one visited stays.
        if (!EnterDistance(ray.origin, dir, c->bounds(), d) || d > best || (found && d == best)) continue;
        best = d;
        found = true;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.distance = d;
        hit.point = ray.origin + dir * d;
    }
    return found;
}

void Physics::AddBody(Rigidbody* body) {
    Simulation& s = TheSimulation();
    if (s.bodies.empty()) {
        s.engine = &Engine::Instance();
        Engine* e = s.engine;
        s.hook = e->AddFrameHook(FramePhase::PhysicsStep, [e] { Simulate(e->timing().fixedDeltaTime); });
    }
    body->m_physicsSlot = s.bodies.size();
    s.bodies.push_back(body);
}

void Physics::RemoveBody(Rigidbody* body) {
    Simulation& s = TheSimulation();
    const size_t slot = body->m_physicsSlot;
    if (slot >= s.bodies.size() || s.bodies[slot] != body) return;
    // The last body fills the gap, so removal takes constant time but changes the order: taking A
    // from [A, B, C] leaves [C, B], with C now in slot 0.
    s.bodies[slot] = s.bodies.back();
    s.bodies[slot]->m_physicsSlot = slot;
    s.bodies.pop_back();
    if (s.bodies.empty()) {
        s.engine->RemoveFrameHook(s.hook);
        s.engine = nullptr;
    }
}

// Integrate must not add or remove bodies, as that would invalidate this loop's iterators.
void Physics::Simulate(float dt) {
    for (Rigidbody* b : TheSimulation().bodies)
        b->Integrate(dt);
}

}  // namespace bg
