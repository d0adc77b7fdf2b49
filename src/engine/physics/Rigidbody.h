#pragma once
#include <cstddef>

#include "engine/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace bg {

// A body that the fixed step moves by its velocity and turns by its angular velocity, after the
// components' FixedUpdate. There is no collision response: the game's own block queries decide
// where a body may go. Position and rotation are its object's world transform.
class Rigidbody : public Component {
    BG_COMPONENT(Rigidbody)
public:
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);

    const Vector3& velocity() const { return m_velocity; }
    void setVelocity(const Vector3& v) { m_velocity = v; }
    // Radians per second about the world axes.
    const Vector3& angularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(const Vector3& w) { m_angularVelocity = w; }
    // An impulse that ignores mass: the velocity changes by `dv` at once.
    void AddVelocityChange(const Vector3& dv) { m_velocity += dv; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    void Integrate(float dt);

    Vector3 m_velocity{0, 0, 0};
    Vector3 m_angularVelocity{0, 0, 0};
    size_t m_physicsSlot = 0;  // index in the simulated list while enabled
};

}  // namespace bg
