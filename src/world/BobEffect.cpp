/*
 * Moves its object on a sine wave around the position noted in Start and can spin it, both
 * computed from absolute game time so that no error builds up.
 */
#include "world/BobEffect.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "world/GlobalData.h"

namespace bg {

void BobEffect::Start() {
    m_restPosition = transform().localPosition();
    const Vector3 world = transform().position();
    // Positions one unit apart along x or z differ by 0.7 radians; those with equal x + z move
    // together.
    m_phase = (world.x + world.z) * 0.7f;
}

void BobEffect::Update() {
    if (!GlobalData::drawn) return;
    const auto t = static_cast<float>(Time::time());
    // A period of zero or less turns the bobbing off and avoids dividing by zero.
    if (m_period > 0) {
        const float wave = std::sin(t * 2.0f * Mathf::PI / m_period + m_phase);
        transform().setLocalPosition(m_restPosition + Vector3(0, m_amplitude * wave, 0));
    }
    if (m_spinSpeed != 0) transform().setLocalEulerAngles(Vector3(0, std::fmod(t * m_spinSpeed, 360.0f), 0));
}

BG_REGISTER_COMPONENT(BobEffect, Component, BG_FIELD(m_amplitude), BG_FIELD(m_period), BG_FIELD(m_spinSpeed))

}  // namespace bg
