/*
 * Gives a machine one facing and turns the four-way blast into a single ray along it. Role data
 * sets length, facing and timing, and the role type decides whether the time is a firing period or
 * an answer delay. A machine's own shot and fire passed on to it meet in the four-argument
 * OnExplode.
 */
#include "world/MachineRayExplode.h"

#include <algorithm>
#include <cmath>

#include "audio/GameAudio.h"
#include "engine/math/Mathf.h"
#include "move/Move4Direction.h"

namespace bg {

namespace {

bool IsMainDirection(DIR dir) {
    return dir >= DIR::UP && dir <= DIR::LEFT;
}

}  // namespace

void MachineRayExplode::OnRoleData(float nData1, float nData2, float nData3) {
    m_explodeLen = Mathf::TruncToInt(nData1);
    m_dir = static_cast<DIR>(Mathf::TruncToInt(nData2));
    FaceTo(m_dir);
    // The plain ray fires every nData3 seconds; the others answer fire after nData3 seconds.
    const float seconds = std::isfinite(nData3) ? std::max(nData3, 0.0f) : 0.0f;
    m_period = m_roleType == ROLE_TYPE::Machine_Ray_Explode ? seconds : 0;
    m_answerDelay = m_roleType == ROLE_TYPE::Machine_Ray_Explode ? 0 : seconds;
}

void MachineRayExplode::FaceTo(DIR dir) {
    // Other values leave the model as it stands, although m_dir may already hold them.
    if (!IsMainDirection(dir)) return;
    if (auto* move = dynamic_cast<Move4Direction*>(m_move.get())) move->Rotate(dir);
}

void MachineRayExplode::OnExplode() {
    OnExplode(static_cast<int>(m_dir), m_explodeLen, TEAM::NONE, {});
}

void MachineRayExplode::OnExplode(int nDir, int explodeLen, TEAM team, const std::string& guidAttacker) {
    const auto dir = static_cast<DIR>(nDir);
    if (dir == DIR::NONE) return;
    ++m_shots;
    GameAudio::PlayEffect(SoundName::MachineFire);
    // One arm keeps its length and the others get 0: facing LEFT with length 3 calls Explode(0, 0,
    // 3, 0).
    auto along = [&](DIR d) { return dir == d ? explodeLen : 0; };
    Explode(along(DIR::UP), along(DIR::DOWN), along(DIR::LEFT), along(DIR::RIGHT), false, team, guidAttacker);
}

void MachineRayExplodeRot::OnRoleData(float nData1, float nData2, float nData3) {
    MachineRayExplode::OnRoleData(nData1, nData2, nData3);
    if (auto* move = dynamic_cast<Move4Direction*>(m_move.get())) {
        // A turn time that is negative or not a number would turn the facing into nonsense.
        const float seconds = nData3 / 10.0f;
        move->setTurnBackTime(std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f);
    }
    // This must follow the base call, which stores nData3 as whole seconds. Here it counts tenths,
    // so 5 becomes a delay of 0.5 seconds.
    m_answerDelay = std::isfinite(nData3) ? std::max(nData3 / 10.0f, 0.0f) : 0.0f;
}

void MachineRayExplodeRot::OnRotate(DIR newDir) {
    m_dir = newDir;
    FaceTo(newDir);
}

BG_REGISTER_COMPONENT(MachineRayExplode, MachineExplode, BG_FIELD(m_dir))
BG_REGISTER_COMPONENT(MachineRayExplodeRot, MachineRayExplode)
BG_REGISTER_COMPONENT(MachineExtendFire, MachineRayExplode)
BG_REGISTER_COMPONENT(MachineReboundFire, MachineRayExplode)
BG_REGISTER_COMPONENT(MachineTurnFire, MachineRayExplode)

}  // namespace bg
