#pragma once
// Throwing bombers: one bomb ahead over obstacles, three bombs ahead and to the sides, or one bomb
// at a nearby enemy after stopping to face it.
#include <optional>
#include <vector>

#include "ai/rolebehavior/ActionBomber.h"
#include "engine/Routine.h"
#include "world/BomberThrow3.h"
#include "world/BomberThrowTarget.h"

namespace bg {

class ActionBomberThrow1 : public ActionBomber {
    BG_COMPONENT(ActionBomberThrow1)
public:
    // nData3 is the throwing range in cells.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    void Attack2(bool bCheck) override;
    // The furthest cell ahead within range that a bomb can land on; the role's own cell last.
    std::optional<Vector2> FindThrowTarget() const;

protected:
    void Awake() override;
    void ProcessAttack() override { ProcessThrowAttack(); }

    int m_throwGridDstn = 4;
    Ref<BomberThrowTarget> m_throwMan;
};

class ActionBomberThrow3 : public ActionBomber {
    BG_COMPONENT(ActionBomberThrow3)
public:
    void OnRoleData(float nData1, float nData2, float nData3) override;
    void Attack2(bool bCheck) override;
    // The furthest free cell ahead, then the free cells two steps to either side of it.
    std::vector<Vector2> FindThrowTargets() const;

protected:
    void Awake() override;
    void ProcessAttack() override { ProcessThrowAttack(); }

    int m_throwGridDstn = 4;
    Ref<BomberThrow3> m_throwMan;
};

class ActionThrowTarget : public ActionBomber {
    BG_COMPONENT(ActionThrowTarget)
public:
    static constexpr float THROW_DELAY = 0.15f;
    static constexpr float THROW_RECOVER = 1.0f;

    void OnRoleData(float nData1, float nData2, float nData3) override;
    bool isThrowing() const { return m_bThrowing; }

protected:
    void Awake() override;
    // The attack runs before the action frame, which stands still while a throw is under way.
    void Update() override;
    void ProcessAttack() override {}

    int m_throwGridDstn = 4;
    Ref<BomberThrowTarget> m_throwMan;

private:
    void AttackTarget();
    Routine ThrowAt(Vector2 posGrid);

    bool m_bThrowing = false;
};

}  // namespace bg
