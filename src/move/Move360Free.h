#pragma once
#include <functional>

#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"
#include "move/AbstractMove.h"
#include "move/IBlockMap.h"
#include "move/IObject.h"
#include "move/InterfaceRef.h"

namespace bg {

// Moves its object's body along any stick direction, one fixed step at a time, sliding along walls
// that block only one side of the push.
class Move360Free : public AbstractMove {
    BG_COMPONENT(Move360Free)
public:
    Move360Free() : AbstractMove(1.0f) {}

    bool isBlocked() const override { return m_bBlocked; }
    bool isMoving() const override { return m_rigidbody && m_bMoving; }
    Vector2 direction() const override { return {m_direction.x, m_direction.z}; }
    void Move(DIR dir) override;
    // A zero vector leaves the current movement as it is; the body faces the new direction at once.
    void Move(const Vector2& dir) override;
    void StopMove() override;

    // The cell of a world position; lets a body that stands in a blocked cell move about inside it.
    std::function<Vector2(const Vector3&)> interfaceWorld2Grid;

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Whether the owner may go along `vDirection`; `vDirectionOut` is the unit direction to take (one
    // axis of it when sliding, zero when pushing straight into a wall). Sets isBlocked when not.
    virtual bool CanMove(const Vector3& vDirection, Vector3& vDirectionOut);

    InterfaceRef<IObject> m_owner;
    InterfaceRef<IBlockMap> m_blockMap;
    Ref<Rigidbody> m_rigidbody;
    Vector3 m_direction = Vector3::forward;
    bool m_bMoving = false;
    bool m_bBlocked = false;
};

}  // namespace bg
