/*
 * Computes a thrown object's position from the time since the start, without stepping it.
 * StartMove fixes the launch speed, GetPosition can be asked at any moment, and Process must be
 * called for the flight to end and the notice to go out.
 */
#include "move/ParabolaMove.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "move/PhysicsMath.h"

namespace bg {

void ParabolaMove::StartMove(const Vector3& posStart, const Vector3& posEnd, float fSecond,
                             std::function<void()> onFinish) {
    // Written as a negation so that a NaN time is refused too.
    if (!(fSecond > 0)) {
        Log::Error("ThrowItemMove.SetMoveInfo Speed can not be zero!");
        if (onFinish) onFinish();
        return;
    }
    m_posStart = posStart;
    m_posEnd = posEnd;
    m_tmStart = Time::time();
    m_onFinish = std::move(onFinish);
    m_fDuration = fSecond;
    m_bMoving = true;
    // For a height difference of 0 over 1 s at -9.81, this gives 4.905 upwards.
    m_fInitialSpeedY = PhysicsMath::CalcAcceInitialSpeed(m_fGravity, fSecond, 0);
}

float ParabolaMove::Elapsed() const {
    return static_cast<float>(Time::time() - m_tmStart);
}

Vector3 ParabolaMove::GetPosition() const {
    const float t = Elapsed();
    if (t >= m_fDuration) return m_posEnd;
    Vector3 pos = Vector3::LerpUnclamped(m_posStart, m_posEnd, t / m_fDuration);
    pos.y += PhysicsMath::CalcAcceDstn(m_fInitialSpeedY, m_fGravity, t);
    return pos;
}

void ParabolaMove::Process() {
    if (!m_bMoving || Elapsed() < m_fDuration) return;
    m_bMoving = false;
    // Taken out first: the notice may start the next flight and so replace it.
    if (auto onFinish = std::exchange(m_onFinish, nullptr)) onFinish();
}

}  // namespace bg
