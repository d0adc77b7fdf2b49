#include "ui/StepSlider.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace bg {

float StepSlider::StepValue(float value, float stepSize) {
    if (stepSize == 0 || stepSize == 1) return Mathf::Round(value);
    const float r = std::fmod(value, stepSize);
    return value - r + Mathf::Round(r / stepSize) * stepSize;
}

void StepSlider::OnEnable() {
    // The step decides the values, not the slider's own whole-number rounding.
    setWholeNumbers(false);
    Slider::OnEnable();
}

void StepSlider::Set(float input, bool notify) {
    Slider::Set(StepValue(input, m_stepSize), notify);
}

BG_REGISTER_COMPONENT(StepSlider, Slider, BG_FIELD(m_stepSize))

}  // namespace bg
