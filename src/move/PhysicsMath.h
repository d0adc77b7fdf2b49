#pragma once
// Constant-acceleration formulas. 2-vectors carry (horizontal, vertical).
#include "engine/math/Vector2.h"

namespace bg {

class PhysicsMath {
public:
    // v·t + ½·a·t²
    static float CalcAcceDstn(float fSpeed, float fAcceleration, float time);
    // The start speed that covers fDstn in time.
    static float CalcAcceInitialSpeed(float fAcceleration, float time, float fDstn);
    // The distance until the speed reaches 0; 0 when it never slows down.
    static float CalcMaxDstnBYAcce(float fSpeed, float fAcceleration);
    static float CalcSpeedBYAcceDstn(float acce, float distance);
    // The deceleration that stops speed within distance; 0 with an error line for distance 0.
    static float CalcAcceBYMaxDstn(float speed, float distance);
    static Vector2 CalcParabolaPos(const Vector2& startPos, const Vector2& speed, float fGravity,
                                   float valueX);
    static Vector2 CalcParabolaSpeed(const Vector2& startPos, const Vector2& speed, float fGravity,
                                     float valueX);
    // The offset of the apex from the start; (0, 0) when the flight never turns down.
    static Vector2 CalcParabolaHighestPos(const Vector2& speed, float fGravity);
};

}  // namespace bg
