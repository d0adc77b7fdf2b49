#pragma once
#include <functional>

#include "move/IMovement.h"

namespace bg {

// The flight of a thrown object: the straight line between its end points with a vertical parabola
// added that is zero at both ends, over a fixed time of game time.
class ParabolaMove : public IMovement {
public:
    bool isMoving() const override { return m_bMoving; }
    // The end point once the flight time is over.
    Vector3 GetPosition() const override;
    // Ends the flight once its time is over, raising the finish notice once.
    void Process() override;

    // A flight time that is not above zero finishes at once, with an error line, and starts nothing.
    void StartMove(const Vector3& posStart, const Vector3& posEnd, float fSecond,
                   std::function<void()> onFinish);
    void SetGravity(float fGravity) { m_fGravity = fGravity; }
    // Where the flight comes down.
    const Vector3& endPosition() const { return m_posEnd; }

private:
    float Elapsed() const;

    std::function<void()> m_onFinish;
    Vector3 m_posStart;
    Vector3 m_posEnd;
    double m_tmStart = 0;
    float m_fDuration = 0;
    bool m_bMoving = false;
    float m_fInitialSpeedY = 0;
    float m_fGravity = -9.81f;
};

}  // namespace bg
