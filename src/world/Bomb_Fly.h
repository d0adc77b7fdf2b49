#pragma once
// A thrown bomb: it flies along an arc, is found by identifier only while in the air, and lies on
// its landing cell like any bomb once it comes down.
#include "move/ParabolaMove.h"
#include "world/Bomb.h"

namespace bg {

class Bomb_Fly : public Bomb {
    BG_COMPONENT(Bomb_Fly)
public:
    // Seconds from the throw until it goes off by itself: the flight comes out of it.
    static constexpr float COUNT_DOWN_TIME = 4.0f;

    bool isFlying() const { return m_bFlying; }
    // The cell it lands on, in the air or down.
    Vector2 landingGrid() const;
    // From posStart to posEnd over fSecond of game time; a flight that cannot start lands at once.
    void StartFly(const Vector3& posStart, const Vector3& posEnd, float fSecond);

protected:
    void Start() override;
    void Update() override;

private:
    // Enters the bomb-by-cell index and arms.
    void Land();

    bool m_bFlying = true;
    ParabolaMove m_flyImpl;
};

}  // namespace bg
