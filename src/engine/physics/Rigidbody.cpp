/*
 * Passes position and rotation through to the object's transform, joins the physics list on
 * enable, leaves it on disable, and advances the transform in Integrate.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

namespace bg {

Vector3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::setPosition(const Vector3& p) {
    transform().setPosition(p);
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::setRotation(const Quaternion& q) {
    transform().setRotation(q);
}

void Rigidbody::OnEnable() {
    Physics::AddBody(this);
}

void Rigidbody::OnDisable() {
    Physics::RemoveBody(this);
}

void Rigidbody::Integrate(float dt) {
    Transform& t = transform();
    if (m_velocity != Vector3::zero) t.setPosition(t.position() + m_velocity * dt);
    // The vector's length is the turning speed: pi radians per second over a 0.02 s step turns 3.6
    // degrees. At zero there is no axis to turn about.
    const float speed = m_angularVelocity.magnitude();
    if (speed > 0.0f)
        t.setRotation((Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, m_angularVelocity) * t.rotation())
                          .normalized());
}

BG_REGISTER_COMPONENT(Rigidbody, Component, BG_FIELD(m_velocity), BG_FIELD(m_angularVelocity))

}  // namespace bg
