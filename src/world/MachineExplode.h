#pragma once
// A fixed machine that fires a cross when the host tells it to. Machines stand on their cell as
// obstacles and fire never kills them.
#include "world/Bomb.h"

namespace bg {

class MachineExplode : public Bomb {
    BG_COMPONENT(MachineExplode)
public:
    int explodeLen() const { return m_explodeLen; }
    bool isBlockObject() const override { return true; }
    bool isDeathless() const override { return true; }
    // Role data sets the length of its fire only.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    // Its own fire, without the centre.
    virtual void OnExplode();

protected:
    int m_explodeLen = 3;
};

}  // namespace bg
