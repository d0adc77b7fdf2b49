#pragma once
// A fixed machine that fires a cross when the host tells it to. Machines stand on their cell as
// obstacles and fire never kills them.
#include "world/Bomb.h"

namespace bg {

class MachineExplode : public Bomb {
    BG_COMPONENT(MachineExplode)
public:
    int explodeLen() const { return m_explodeLen; }
    // What a watcher sees of its timing: how often it has fired on this device, the seconds
    // between the shots it fires by itself (0 when it only answers fire that reaches it) and the
    // seconds it takes to answer.
    int shots() const { return m_shots; }
    float period() const { return m_period; }
    float answerDelay() const { return m_answerDelay; }
    bool isBlockObject() const override { return true; }
    bool isDeathless() const override { return true; }
    bool isFusedBomb() const override { return false; }
    // Role data sets the length of its fire and the seconds between shots.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    // Its own fire, without the centre.
    virtual void OnExplode();

protected:
    int m_explodeLen = 3;
    int m_shots = 0;
    float m_period = 0;
    float m_answerDelay = 0;
};

}  // namespace bg
