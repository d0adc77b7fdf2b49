#pragma once
// A slider whose every value, dragged or set by code, snaps to a multiple of its step. Field:
// m_stepSize (1: whole numbers).
#include "engine/ui/Slider.h"

namespace bg {

class StepSlider : public Slider {
    BG_COMPONENT(StepSlider)
public:
    float stepSize() const { return m_stepSize; }
    void setStepSize(float step) { m_stepSize = step; }
    // The nearest multiple of the step (halves to even); the nearest whole number for a step of 0 or 1.
    static float StepValue(float value, float stepSize);

protected:
    void OnEnable() override;
    void Set(float input, bool notify) override;

private:
    float m_stepSize = 1;
};

}  // namespace bg
