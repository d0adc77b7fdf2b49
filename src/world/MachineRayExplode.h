#pragma once
// Machines that fire a ray in the direction they face, and their kinds: turning on a hit, and
// passing on, turning or sending back the fire that reaches them (the host decides when).
#include "world/MachineExplode.h"

namespace bg {

class MachineRayExplode : public MachineExplode {
    BG_COMPONENT(MachineRayExplode)
public:
    DIR dir() const { return m_dir; }
    // Length, then facing; the machine turns to face it.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    // A ray of its own length in its facing.
    void OnExplode() override;
    // Fire passed on: a ray in nDir for that team and attacker. NONE, or a value that is no main
    // direction, fires nothing.
    void OnExplode(int nDir, int explodeLen, TEAM team, const std::string& guidAttacker);

protected:
    // Turns the facing through the movement component, when it is a four-direction one.
    void FaceTo(DIR dir);

    DIR m_dir = DIR::NONE;
};

class MachineRayExplodeRot : public MachineRayExplode {
    BG_COMPONENT(MachineRayExplodeRot)
public:
    // As the ray machine, and nData3 tenths of a second for a turn.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    void OnRotate(DIR newDir) override;
};

class MachineExtendFire : public MachineRayExplode {
    BG_COMPONENT(MachineExtendFire)
};

class MachineReboundFire : public MachineRayExplode {
    BG_COMPONENT(MachineReboundFire)
};

class MachineTurnFire : public MachineRayExplode {
    BG_COMPONENT(MachineTurnFire)
};

}  // namespace bg
