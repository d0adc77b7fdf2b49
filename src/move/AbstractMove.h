#pragma once
#include "engine/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "move/IMove4Direction.h"

namespace bg {

// The movement component every moving role carries: idle and unblocked unless a subclass moves it.
class AbstractMove : public Component, public IMove4Direction {
    BG_COMPONENT(AbstractMove)
public:
    // Out of line, so that every program using a movement also links this class's registration.
    ~AbstractMove() override;

    bool isBlocked() const override { return false; }
    bool isMoving() const override { return false; }
    float moveSpeed() const override { return m_moveSpeed; }
    void setMoveSpeed(float speed) override { m_moveSpeed = speed; }
    Vector2 direction() const override { return Vector2::zero; }
    void Move(DIR) override {}
    void Move(const Vector2&) override {}
    void StopMove() override {}

    // The world vector of a main direction on the ground (UP is +z); zero for any other value.
    static constexpr Vector3 GroundVector(DIR dir) {
        switch (dir) {
            case DIR::UP:
                return Vector3::forward;
            case DIR::RIGHT:
                return Vector3::right;
            case DIR::DOWN:
                return Vector3::back;
            case DIR::LEFT:
                return Vector3::left;
            default:
                return Vector3::zero;
        }
    }

protected:
    explicit AbstractMove(float moveSpeed) : m_moveSpeed(moveSpeed) {}

    float m_moveSpeed;
};

}  // namespace bg
