#pragma once
// The host's side of the fixed machines: fire never kills them; they fire on a timer, fire back
// at fire that reaches their front, pass fire on, or turn when hit.
#include <optional>

#include "move/Direction.h"
#include "server/AttackMgr.h"
#include "server/SRole.h"

namespace bg {

class SMachine : public SRole {
public:
    static constexpr float CD_TRIGGER = 0.75f;  // least seconds between two reactions to fire

    void ProcessDie() override {}
    // Fire on its cell lit by anyone but itself.
    bool IsAttacked() override;

protected:
    // The first fire on its cell lit by someone else, its owner remembered as the attacker.
    std::optional<BombAttackInfo> OthersFire();
    // Dead without a message once the client object is gone (or the machine faces nowhere).
    bool StopWithoutClient(bool bNeedsDir, DIR dir);
    void SendMachineExplode() const;
};

class SMachineExplode : public SMachine {
public:
    void InitAttribute(const RoleData* roleData) override;
    void ProcessAttack() override;

protected:
    float m_explodeInterval = 999;
    TimeOut m_timeoutInterval;
};

class SMachineRayExplode : public SMachineExplode {
public:
    void InitAttribute(const RoleData* roleData) override;
};

// Fires back, a delay later, at fire that comes at its front.
class SMachineReboundFire : public SMachineRayExplode {
public:
    void InitAttribute(const RoleData* roleData) override;
    void ProcessAttack() override;

protected:
    DIR m_dir = DIR::NONE;
};

// Carries fire on in the way it came, with its own length, in the name of whoever lit it.
class SMachineExtendFire : public SMachine {
public:
    void InitAttribute(const RoleData* roleData) override;
    void ProcessAttack() override;

protected:
    // The way the fire leaves, or NONE when this machine does not pass it on.
    virtual DIR OutgoingDir(DIR dirFire) const;
    void SendExtendExplode(const BombAttackInfo& fire, DIR dirOut);

    int m_nExplodeLen = 0;
    DIR m_dir = DIR::NONE;
    float m_tmExtendDelay = 0;
};

// A corner with two openings: its facing and the next direction clockwise.
class SMachineTurnFire : public SMachineExtendFire {
protected:
    DIR OutgoingDir(DIR dirFire) const override;
};

// Turns a quarter when hit and fires once the turn is done.
class SMachineRayExplodeRot : public SMachine {
public:
    void InitAttribute(const RoleData* roleData) override;
    void ProcessAttack() override;

protected:
    DIR TurnedDir() const;

    DIR m_dir = DIR::NONE;
    float m_rotateTime = 1;
    bool m_bRotating = false;
    TimeOut m_timeoutRotate;
};

}  // namespace bg
