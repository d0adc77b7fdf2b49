#pragma once
// A flame piece's short life: it flares up, then shrinks away over m_duration seconds of game time,
// starting again each time the pooled piece is enabled.
#include "engine/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace bg {

class FlameFade : public Component {
    BG_COMPONENT(FlameFade)
protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float m_duration = 0.7f;
    float m_flareShare = 0.15f;  // part of the life spent flaring up
    float m_startScale = 0.6f;   // sizes relative to the template's
    float m_peakScale = 1.1f;
    float m_endScale = 0.15f;

    Vector3 m_restScale{1, 1, 1};
    double m_tmBegin = 0;
};

}  // namespace bg
