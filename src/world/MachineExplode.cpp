#include "world/MachineExplode.h"

#include "engine/math/Mathf.h"

namespace bg {

void MachineExplode::OnRoleData(float nData1, float, float) {
    m_explodeLen = Mathf::TruncToInt(nData1);
}

void MachineExplode::OnExplode() {
    Explode(m_explodeLen, m_explodeLen, m_explodeLen, m_explodeLen, false, TEAM::NONE, {});
}

BG_REGISTER_COMPONENT(MachineExplode, Bomb, BG_FIELD(m_explodeLen))

}  // namespace bg
