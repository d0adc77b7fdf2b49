#pragma once
#include <optional>

#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"
#include "move/AbstractMove.h"
#include "move/IBlockMap.h"
#include "move/IObject.h"
#include "move/InterfaceRef.h"

namespace bg {

// Moves its object's body along any stick direction, one fixed step at a time. The body's footprint
// (a square of its larger ground size) never enters a blocked cell it did not already cover. A push
// close to a main direction steers along that direction and forgives a near miss of a lane: a body
// within kCornerShare of a cell of a free lane slides onto the lane's centre line and goes in. A turn
// that cannot be taken yet is kept for kTurnBufferSeconds while the body goes on the way it went, and
// taken as soon as it can be. Other pushes slide along walls that block only one side.
class Move360Free : public AbstractMove {
    BG_COMPONENT(Move360Free)
public:
    // Share of a cell by which a body may miss a free lane and still be slid into it.
    static constexpr float kCornerShare = 0.4f;
    // How long a turn that cannot be taken yet is remembered.
    static constexpr float kTurnBufferSeconds = 0.15f;

    Move360Free() : AbstractMove(1.0f) {}

    bool isBlocked() const override { return m_bBlocked; }
    bool isMoving() const override { return m_rigidbody && m_bMoving; }
    Vector2 direction() const override { return {m_direction.x, m_direction.z}; }
    void Move(DIR dir) override;
    // A zero vector leaves the current movement as it is; the body faces the new direction at once.
    void Move(const Vector2& dir) override;
    void StopMove() override;

protected:
    void Awake() override;
    void FixedUpdate() override;
    // Whether the owner may go along `vDirection`; `vDirectionOut` is this step's share of the full
    // speed, as a ground vector (a turn or a slide bends it, a nearby block shortens it, zero when
    // pushing straight into a wall). Sets isBlocked when not.
    virtual bool CanMove(const Vector3& vDirection, Vector3& vDirectionOut);

    InterfaceRef<IObject> m_owner;
    InterfaceRef<IBlockMap> m_blockMap;
    Ref<Rigidbody> m_rigidbody;
    Vector3 m_direction = Vector3::forward;
    bool m_bMoving = false;
    bool m_bBlocked = false;

private:
    // Whether the footprint at `at` covers a blocked cell that it does not cover at `from`.
    bool IsFootprintBlocked(const Vector3& at, const Vector3& from) const;
    // How far the footprint may go from `from` along the ground axis `axis`, up to `length`.
    float FreeRun(const Vector3& from, const Vector3& axis, float length) const;
    // This step's way along the main direction `axis`: on when the cells ahead are free, onto the
    // centre line of a free lane within the share and then on, else up against the block (which
    // counts as headway only when `flushCounts`); false without headway.
    bool StepAlong(const Vector3& from, const Vector3& axis, float length, bool flushCounts,
                   Vector3& displacement);

    // A slide onto a lane's centre line under way: the way on and the line's coordinate across it.
    struct Lane {
        Vector3 axis;
        float centre;
    };
    std::optional<Lane> m_lane;
    float m_halfSize = 0;
    // The direction gone before a turn that could not be taken yet, and how long it is still kept.
    Vector3 m_bufferedAxis;
    float m_bufferLeft = 0;
};

}  // namespace bg
