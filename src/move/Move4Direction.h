#pragma once
#include "engine/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "move/AbstractMove.h"
#include "move/IBlockMap.h"
#include "move/IObject.h"
#include "move/InterfaceRef.h"

namespace bg {

// Moves its object's body along the four main directions, one fixed step at a time, while the block
// map leaves room ahead. A new direction replaces the current one at once, wherever the object
// stands, and turns its facing over m_turnBackTime.
class Move4Direction : public AbstractMove {
    BG_COMPONENT(Move4Direction)
public:
    Move4Direction() : AbstractMove(1.0f) {}

    bool isBlocked() const override { return m_bBlocked; }
    bool isMoving() const override { return m_bMoving && m_rigidbody; }
    Vector2 direction() const override { return Direction::GetDIRVector(m_curtDirection); }
    // NONE leaves the current movement as it is.
    void Move(DIR dir) override;
    void Move(const Vector2& dir) override;
    void StopMove() override;

    DIR dir4() const { return m_curtDirection; }
    float turnBackTime() const { return m_turnBackTime; }
    void setTurnBackTime(float seconds) { m_turnBackTime = seconds; }
    void EnableRotate(bool bEnable) { m_bEnableRotate = bEnable; }
    // Turns the facing towards `dir` (and makes it the current direction); instant for a turn time of
    // 0.01 s or less. Nothing while turns are disabled.
    void Rotate(DIR dir);

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Whether the owner may step to `posWorld`; sets isBlocked when not. Without an owner or a block
    // map everything is free.
    virtual bool CanMove(const Vector3& posWorld);

    float m_turnBackTime = 0.2f;
    InterfaceRef<IObject> m_owner;
    InterfaceRef<IBlockMap> m_blockMap;
    Ref<Rigidbody> m_rigidbody;
    DIR m_curtDirection = DIR::NONE;
    bool m_bMoving = false;
    bool m_bBlocked = false;

private:
    void MoveStep();
    void TurnStep();
    Quaternion CurrentRotation() const;
    void ApplyRotation(const Quaternion& q);

    double m_tmBeginRotate = 0;
    Quaternion m_rotStart;
    Quaternion m_rotEnd;
    bool m_bRotating = false;
    bool m_bEnableRotate = true;
};

}  // namespace bg
