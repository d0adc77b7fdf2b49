#include "move/PhysicsMath.h"

#include <cmath>

#include "engine/Log.h"

namespace bg {

float PhysicsMath::CalcAcceDstn(float fSpeed, float fAcceleration, float time) {
    return fSpeed * time + 0.5f * fAcceleration * time * time;
}

float PhysicsMath::CalcAcceInitialSpeed(float fAcceleration, float time, float fDstn) {
    // No speed covers a distance in no time; 0 rather than an infinity that spreads into positions.
    if (time == 0) return 0;
    return fDstn / time - 0.5f * fAcceleration * time;
}

float PhysicsMath::CalcMaxDstnBYAcce(float fSpeed, float fAcceleration) {
    // Without a pull against the motion the speed never reaches 0 (an acceleration of 0 included).
    if (fSpeed == 0 || fAcceleration == 0 || (fSpeed > 0) == (fAcceleration > 0)) return 0;
    const float t = std::fabs(fSpeed / fAcceleration);
    return CalcAcceDstn(fSpeed, fAcceleration, t);
}

float PhysicsMath::CalcSpeedBYAcceDstn(float acce, float distance) {
    return std::sqrt(2.0f * std::fabs(acce * distance));
}

float PhysicsMath::CalcAcceBYMaxDstn(float speed, float distance) {
    if (distance == 0) {
        Log::Error("CommonMath.CalcAcceByMaxDistance error: distance is 0!");
        return 0;
    }
    return speed * speed / (2.0f * distance);
}

Vector2 PhysicsMath::CalcParabolaPos(const Vector2& startPos, const Vector2& speed, float fGravity,
                                     float valueX) {
    // Without horizontal speed the flight never gets anywhere along x.
    if (speed.x == 0) return startPos;
    const float t = valueX / speed.x;
    return startPos + Vector2(valueX, speed.y * t + 0.5f * fGravity * t * t);
}

Vector2 PhysicsMath::CalcParabolaSpeed(const Vector2& /*startPos*/, const Vector2& speed, float fGravity,
                                       float valueX) {
    if (speed.x == 0) return speed;
    return {speed.x, speed.y + fGravity * valueX / speed.x};
}

Vector2 PhysicsMath::CalcParabolaHighestPos(const Vector2& speed, float fGravity) {
    if (speed.y == 0 || fGravity == 0 || (speed.y > 0) == (fGravity > 0)) return {0, 0};
    return {std::fabs(speed.y / fGravity) * speed.x, CalcMaxDstnBYAcce(speed.y, fGravity)};
}

}  // namespace bg
