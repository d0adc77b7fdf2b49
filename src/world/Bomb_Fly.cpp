/*
 * Carries a bomb from the throw to its cell: StartFly hands the path to m_flyImpl, Update copies
 * its position, and the finish callback snaps to posEnd and lands.
 */
#include "world/Bomb_Fly.h"

#include "engine/Time.h"
#include "move/MapUtility.h"
#include "world/RoleMgr.h"

namespace bg {

void Bomb_Fly::StartFly(const Vector3& posStart, const Vector3& posEnd, float fSecond) {
    m_bFlying = true;
    m_flyImpl.StartMove(posStart, posEnd, fSecond, [this, posEnd] {
        SetPosition(posEnd);
        Land();
    });
}

Vector2 Bomb_Fly::landingGrid() const {
    return m_bFlying && m_flyImpl.isMoving() ? MapUtility::World2Grid(m_flyImpl.endPosition(), {0, 0})
                                             : posGrid();
}

// A bomb never thrown still has m_bFlying set and no movement, so it lands where it stands; one
// already landed is not armed twice.
void Bomb_Fly::Start() {
    // Not armed yet: it arms where it lands.
    if (m_flyImpl.isMoving())
        SetPosition(m_flyImpl.GetPosition());
    else if (m_bFlying)
        Land();
}

void Bomb_Fly::Update() {
    BlinkFrame();
    if (Time::timeScale() < 0.001f || !m_flyImpl.isMoving()) return;
    SetPosition(m_flyImpl.GetPosition());
    m_flyImpl.Process();
}

void Bomb_Fly::Land() {
    m_bFlying = false;
    RoleMgr::Instance().UpdateBombPos(this);
    Active();
}

BG_REGISTER_COMPONENT(Bomb_Fly, Bomb)

}  // namespace bg
