/*
 * Stores a machine's fire length and period from its role data, and on each shot counts, plays the
 * sound and sends fire in all four directions.
 */
#include "world/MachineExplode.h"

#include <algorithm>
#include <cmath>

#include "audio/GameAudio.h"
#include "engine/math/Mathf.h"

namespace bg {

void MachineExplode::OnRoleData(float nData1, float nData2, float) {
    m_explodeLen = Mathf::TruncToInt(nData1);
    // An infinite period would pass through max unchanged.
    m_period = std::isfinite(nData2) ? std::max(nData2, 0.0f) : 0.0f;
}

void MachineExplode::OnExplode() {
    ++m_shots;
    GameAudio::PlayEffect(SoundName::MachineFire);
    Explode(m_explodeLen, m_explodeLen, m_explodeLen, m_explodeLen, false, TEAM::NONE, {});
}

BG_REGISTER_COMPONENT(MachineExplode, Bomb, BG_FIELD(m_explodeLen))

}  // namespace bg
