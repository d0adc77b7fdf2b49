/*
 * Turns a stick push into a body velocity once per fixed step. Move only records the push and
 * turns the body; FixedUpdate asks CanMove how much of the step is free and sets the velocity from
 * the answer. Pushes near a main direction go through StepAlong, which may slide the body sideways
 * onto a lane, and the others are tried whole and then one axis at a time. The lane and the turn
 * buffer carry over between steps, so Move and StopMove both clear them.
 */
#include "move/Move360Free.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Time.h"

namespace bg {
namespace {

// Footprint edges touching a cell's border do not cover that cell.
constexpr float kEdge = 1e-4f;
// Pushes within 30 degrees of a main direction steer along it.
constexpr float kAxisLean = 0.57735f;

// The main ground direction a push steers along; none for a push between two of them.
std::optional<Vector3> MainAxis(const Vector3& u) {
    // A push of (1, 0.5) steers along +x since 0.5 is below 0.577; (1, 0.7) passes neither test
    // and stays diagonal.
    const float ax = std::fabs(u.x), az = std::fabs(u.z);
    if (ax == 0 && az == 0) return std::nullopt;
    if (az <= ax * kAxisLean) return Vector3(u.x > 0 ? 1.0f : -1.0f, 0, 0);
    if (ax <= az * kAxisLean) return Vector3(0, 0, u.z > 0 ? 1.0f : -1.0f);
    return std::nullopt;
}

bool Perpendicular(const Vector3& a, const Vector3& b) {
    // A reversal has a dot product of -1, so it is not a turn that needs remembering.
    return a.sqrMagnitude() > 0 && b.sqrMagnitude() > 0 && std::fabs(Vector3::Dot(a, b)) < 1e-3f;
}

struct CellSpan {
    int x0, x1, z0, z1;
    bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

CellSpan Span(const Vector3& centre, float half) {
    // Both edges are pulled in by kEdge: centre 2.55 with half size 0.45 ends at 3.0, which floor
    // alone would count as cell 3, but the span stays in cell 2.
    return {static_cast<int>(std::floor(centre.x - half + kEdge)),
            static_cast<int>(std::floor(centre.x + half - kEdge)),
            static_cast<int>(std::floor(centre.z - half + kEdge)),
            static_cast<int>(std::floor(centre.z + half - kEdge))};
}

}  // namespace

void Move360Free::Awake() {
    m_rigidbody = GetComponent<Rigidbody>();
}

void Move360Free::Move(DIR dir) {
    Move(Direction::GetDIRVector(dir));
}

void Move360Free::Move(const Vector2& dir) {
    Rigidbody* body = m_rigidbody.get();
    if (!body || dir == Vector2::zero) return;
    const Vector3 wanted(dir.x, 0, dir.y);
    // Read before m_direction is overwritten below, since the buffer needs the axis the body was
    // going along until now.
    const std::optional<Vector3> before = m_bMoving ? MainAxis(m_direction) : std::nullopt;
    const std::optional<Vector3> after = MainAxis(wanted);
    m_bufferLeft = 0;
    m_lane.reset();
    if (before && after && Perpendicular(*before, *after)) {
        m_bufferedAxis = *before;
        m_bufferLeft = kTurnBufferSeconds;
    }
    m_bMoving = true;
    m_direction = wanted;
    body->setRotation(Quaternion::LookRotation(m_direction, Vector3::up));
}

void Move360Free::StopMove() {
    m_bMoving = false;
    m_bufferLeft = 0;
    m_lane.reset();
    if (Rigidbody* body = m_rigidbody.get()) {
        body->setVelocity(Vector3::zero);
        body->setAngularVelocity(Vector3::zero);
    }
}

void Move360Free::FixedUpdate() {
    Rigidbody* body = m_rigidbody.get();
    if (!m_bMoving || !body) return;
    Vector3 dir;
    // CanMove runs before the countdown, so the first step after a turn still has the whole
    // buffer. With a fixed step of 0.02 s, the 0.15 s cover eight steps.
    const bool can = CanMove(m_direction, dir);
    m_bufferLeft = std::max(0.0f, m_bufferLeft - Time::fixedDeltaTime());
    if (!can) {
        StopMove();
        return;
    }
    // Adding the difference to the current velocity makes the body move at exactly the wanted one,
    // so pushes do not add up from step to step.
    body->AddVelocityChange(dir * m_moveSpeed - body->velocity());
}

bool Move360Free::IsFootprintBlocked(const Vector3& at, const Vector3& from) const {
    const IBlockMap* blockMap = m_blockMap.get();
    // Cells already under the footprint are exempt, which lets a body leave a bomb it stands on.
    const CellSpan covered = Span(from, m_halfSize);
    const CellSpan span = Span(at, m_halfSize);
    for (int x = span.x0; x <= span.x1; ++x)
        for (int z = span.z0; z <= span.z1; ++z)
            if (!covered.Contains(x, z) &&
                blockMap->IsGridBlocked(Vector2(static_cast<float>(x), static_cast<float>(z))))
                return true;
    return false;
}

float Move360Free::FreeRun(const Vector3& from, const Vector3& axis, float length) const {
    if (!IsFootprintBlocked(from + axis * length, from)) return length;
    // Up to the next cell border ahead of the leading edge; a step never crosses two.
    const float lead = Vector3::Dot(from, axis) + m_halfSize;
    // With the leading edge at 2.95 and a length of 0.1, the run is 0.05, up to the border at 3.
    // Along a negative axis the projected coordinates are negative, and rounding up still finds
    // the border ahead.
    const float run = std::clamp(std::ceil(lead - kEdge) - lead, 0.0f, length);
    if (run < kEdge || IsFootprintBlocked(from + axis * run, from)) return 0;
    return run;
}

bool Move360Free::StepAlong(const Vector3& from, const Vector3& axis, float length, bool flushCounts,
                            Vector3& displacement) {
    const Vector3 across(std::fabs(axis.z), 0, std::fabs(axis.x));
    const float pos = Vector3::Dot(from, across);
    // A slide under way along the same axis keeps its lane and skips the search, so the target
    // stays fixed while the body moves across.
    if (!m_lane || m_lane->axis != axis) {
        m_lane.reset();
        // The cells just past the next cell border ahead, across the footprint's width.
        const float lead = Vector3::Dot(from, axis) + m_halfSize;
        // Lands in the middle of the next cell: centre 2.5 with half size 0.45 has its edge at
        // 2.95, and 0.05 + 0.45 + 0.5 further on is 3.5, in cell 3.
        const Vector3 ahead = from + axis * (std::ceil(lead - kEdge) - lead + m_halfSize + 0.5f);
        const float aheadIndex =
            std::floor(Vector3::Dot(ahead, across.x > 0 ? Vector3::forward : Vector3::right));
        const auto cellAhead = [&](float acrossIndex) {
            return across.x > 0 ? Vector2(acrossIndex, aheadIndex) : Vector2(aheadIndex, acrossIndex);
        };
        const IBlockMap* blockMap = m_blockMap.get();
        bool blockedAhead = false;
        // A footprint lying across two lanes checks both cells ahead, as either one can stop it.
        for (float c = std::floor(pos - m_halfSize + kEdge); c <= std::floor(pos + m_halfSize - kEdge); ++c)
            blockedAhead = blockedAhead || blockMap->IsGridBlocked(cellAhead(c));
        const float lane = std::floor(pos) + 0.5f;
        if (!blockedAhead) {
            displacement = axis * FreeRun(from, axis, length);
            return displacement != Vector3::zero;
        }
        if (std::fabs(lane - pos) > kCornerShare || blockMap->IsGridBlocked(cellAhead(std::floor(pos)))) {
            const float run = FreeRun(from, axis, length);
            displacement = axis * run;
            // While a turn is buffered, creeping up to the block must not count, or the body would
            // leave its old way for a turn it cannot take.
            return flushCounts && run > 0;
        }
        m_lane = Lane{axis, lane};
    }
    // Onto the lane's centre line first, then along it with what is left of the step.
    const float offset = m_lane->centre - pos;
    const float slide = std::min(length, std::fabs(offset));
    const Vector3 slid = from + across * std::copysign(slide, offset);
    // The sideways part can hit a block too; the lane is then dropped so that the next step
    // searches afresh.
    if (IsFootprintBlocked(slid, from)) {
        m_lane.reset();
        return false;
    }
    displacement = slid - from;
    if (std::fabs(offset) - slide <= kEdge) {
        m_lane.reset();
        // A step of 0.1 with 0.03 left to the centre line spends 0.07 going forward, so entering
        // the lane costs no extra step.
        if (length - slide > kEdge) displacement += axis * FreeRun(slid, axis, length - slide);
    }
    return true;
}

bool Move360Free::CanMove(const Vector3& vDirection, Vector3& vDirectionOut) {
    m_bBlocked = false;
    const Vector3 u = vDirection.normalized();
    vDirectionOut = u;
    const IObject* owner = m_owner.get();
    const IBlockMap* blockMap = m_blockMap.get();
    const Rigidbody* body = m_rigidbody.get();
    // Without an owner, a map or a body nothing can be tested, and the push goes through at full
    // speed.
    if (!owner || !blockMap || !body) return true;

    const Vector3 size = owner->sizeGO();
    // A body of ground size 1 gets a half size of 0.45, so it fits a lane one cell wide with a
    // little play.
    m_halfSize = std::clamp(std::max(size.x, size.z) / 2, 0.05f, 0.45f);
    const float length = std::min(m_moveSpeed * Time::fixedDeltaTime(), 0.5f);
    if (length <= 0 || u == Vector3::zero) return true;
    const Vector3 p = body->position();

    if (const std::optional<Vector3> axis = MainAxis(u)) {
        Vector3 way;
        const bool buffering = m_bufferLeft > 0;
        if (StepAlong(p, *axis, length, !buffering, way)) {
            // The turn has been taken, so the old axis must not be used again.
            m_bufferLeft = 0;
        } else if (!buffering || !StepAlong(p, m_bufferedAxis, length, true, way)) {
            // Against a wall a body stands still and keeps pushing; on a blocked cell (its own new
            // bomb) with no way out it stops.
            vDirectionOut = Vector3::zero;
            if (!blockMap->IsPosBlocked(p)) return true;
            m_bBlocked = true;
            return false;
        }
        // FixedUpdate multiplies by the speed, so the way is given as a share of the step: 0.05 of
        // a 0.1 step yields half speed.
        vDirectionOut = way / length;
        return true;
    }

    if (!IsFootprintBlocked(p + u * length, p)) return true;
    // The x side is tried before z, and the slide takes the full step length, not just the push's
    // part along that side.
    for (const Vector3 side :
         {Vector3(u.x > 0 ? 1.0f : -1.0f, 0, 0), Vector3(0, 0, u.z > 0 ? 1.0f : -1.0f)}) {
        const float run = FreeRun(p, side, length);
        if (run > 0) {
            vDirectionOut = side * (run / length);
            return true;
        }
    }
    m_bBlocked = true;
    vDirectionOut = Vector3::zero;
    return false;
}

BG_REGISTER_COMPONENT(Move360Free, AbstractMove)

}  // namespace bg
