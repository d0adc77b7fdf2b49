#pragma once
#include "engine/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace bg {

// Floats its object up and down around where the template put it and turns it slowly about the
// vertical axis; game time, so it rests while the game is paused. Objects on different cells move
// out of step.
class BobEffect : public Component {
    BG_COMPONENT(BobEffect)
protected:
    void Start() override;
    void Update() override;

private:
    float m_amplitude = 0.05f;  // world units above and below the rest height
    float m_period = 2.0f;      // seconds per bob
    float m_spinSpeed = 0.0f;   // degrees per second

    Vector3 m_restPosition;
    float m_phase = 0;
};

}  // namespace bg
