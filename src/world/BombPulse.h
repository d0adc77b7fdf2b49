#pragma once
// Swells and shrinks a bomb's model once the bomb is armed ("StartUp"), faster and faster as its
// end nears, so that a player reads how long is left. Game time: it rests while the game is paused.
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"

namespace bg {

class BombPulse : public Component {
    BG_COMPONENT(BombPulse)
protected:
    void Start() override;
    void Update() override;

private:
    float m_slowPeriod = 0.6f;   // seconds per pulse when armed
    float m_fastPeriod = 0.15f;  // seconds per pulse once m_rampTime has passed
    float m_rampTime = 3.0f;
    float m_amplitude = 0.08f;  // share of the rest size

    Ref<Animator> m_animator;
    Vector3 m_restScale{1, 1, 1};
    float m_armedTime = 0;
    float m_phase = 0;
};

}  // namespace bg
