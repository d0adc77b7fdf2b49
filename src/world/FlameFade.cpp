/*
 * Computes a flame's size from its age alone, in two straight stretches that meet at m_flareShare,
 * so frames that are not drawn lose nothing.
 */
#include "world/FlameFade.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "world/GlobalData.h"

namespace bg {

void FlameFade::Awake() {
    m_restScale = transform().localScale();
}

void FlameFade::OnEnable() {
    m_tmBegin = Time::time();
    // Set at once, so that a reused piece does not show its last size.
    transform().setLocalScale(m_restScale * m_startScale);
}

void FlameFade::Update() {
    if (!GlobalData::drawn) return;
    if (m_duration <= 0) return;
    // With the default fields, an age of 0.4025 s gives 0.575, halfway through the shrinking, and
    // a scale of 0.625.
    const auto life = static_cast<float>((Time::time() - m_tmBegin) / m_duration);
    const float scale =
        life < m_flareShare
            ? Mathf::Lerp(m_startScale, m_peakScale, Mathf::InverseLerp(0, m_flareShare, life))
            : Mathf::Lerp(m_peakScale, m_endScale, Mathf::InverseLerp(m_flareShare, 1, life));
    transform().setLocalScale(m_restScale * scale);
}

BG_REGISTER_COMPONENT(FlameFade, Component, BG_FIELD(m_duration), BG_FIELD(m_flareShare),
                      BG_FIELD(m_startScale), BG_FIELD(m_peakScale), BG_FIELD(m_endScale))

}  // namespace bg
