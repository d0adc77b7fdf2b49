/*
 * Computes a world-aligned box around a collider that may be rotated, and registers the component
 * with its fields.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace bg {

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 half = m_size * 0.5f;
    Bounds b{Vector3(1e30f, 1e30f, 1e30f), Vector3(-1e30f, -1e30f, -1e30f)};
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the signs: i = 5 gives +x, -y, +z.
        const Vector3 corner(m_center.x + ((i & 1) ? half.x : -half.x),
                             m_center.y + ((i & 2) ? half.y : -half.y),
                             m_center.z + ((i & 4) ? half.z : -half.z));
        const Vector3 w = t.TransformPoint(corner);
        b.min = Vector3::Min(b.min, w);
        b.max = Vector3::Max(b.max, w);
    }
    return b;
}

BG_REGISTER_COMPONENT(BoxCollider, Component, BG_FIELD(m_center), BG_FIELD(m_size))

}  // namespace bg
