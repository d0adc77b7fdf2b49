#pragma once
#include "move/AbstractMove.h"

namespace bg {

// Moves a flat sprite role in the x-y plane (UP is +y), every frame, without blocking.
class Move4Direction2D : public AbstractMove {
    BG_COMPONENT(Move4Direction2D)
public:
    Move4Direction2D() : AbstractMove(0.75f) {}

    bool isMoving() const override { return m_bMoving; }
    Vector2 direction() const override { return Direction::GetDIRVector(m_curtDirection); }
    // NONE leaves the current movement as it is.
    void Move(DIR dir) override;
    void Move(const Vector2& dir) override;
    void StopMove() override { m_bMoving = false; }
    DIR dir4() const { return m_curtDirection; }

protected:
    void Update() override;
    // Every position is free; `posRet` is where to go.
    virtual bool CanMove(const Vector3& posWorld, Vector3& posRet);

    DIR m_curtDirection = DIR::NONE;
    bool m_bMoving = false;
};

}  // namespace bg
