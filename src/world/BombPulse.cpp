/*
 * Each drawn frame moves a phase on between 0 and 1 and scales the object by its sine, relative to
 * the scale that Start stored.
 */
#include "world/BombPulse.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "world/Bomb.h"
#include "world/GlobalData.h"

namespace bg {

void BombPulse::Start() {
    m_restScale = transform().localScale();
    m_animator = gameObject().GetComponentInParent<Animator>();
}

void BombPulse::Update() {
    if (!GlobalData::drawn) return;
    const Animator* animator = m_animator.get();
    const float dt = Time::deltaTime();
    if (!animator || !animator->GetBool(Bomb::S_StartUp) || dt <= 0) return;
    m_armedTime += dt;
    const float period =
        Mathf::Lerp(m_slowPeriod, m_fastPeriod, m_rampTime > 0 ? m_armedTime / m_rampTime : 1.0f);
    if (period <= 0) return;
    // The phase is accumulated, not computed from m_armedTime, so that the size does not jump
    // while the period shrinks.
    m_phase = std::fmod(m_phase + dt / period, 1.0f);
    transform().setLocalScale(m_restScale * (1.0f + m_amplitude * std::sin(2.0f * Mathf::PI * m_phase)));
}

BG_REGISTER_COMPONENT(BombPulse, Component, BG_FIELD(m_slowPeriod), BG_FIELD(m_fastPeriod),
                      BG_FIELD(m_rampTime), BG_FIELD(m_amplitude))

}  // namespace bg
