#pragma once
#include "engine/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace bg {

struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

// An axis-aligned box in its object's space (m_center, m_size), for ray casts and pointer picking.
class BoxCollider : public Component {
    BG_COMPONENT(BoxCollider)
public:
    const Vector3& center() const { return m_center; }
    void setCenter(const Vector3& c) { m_center = c; }
    const Vector3& size() const { return m_size; }
    void setSize(const Vector3& s) { m_size = s; }
    // The world box enclosing the collider: the box of its eight transformed corners.
    Bounds bounds() const;

private:
    Vector3 m_center{0, 0, 0};
    Vector3 m_size{1, 1, 1};
};

}  // namespace bg
