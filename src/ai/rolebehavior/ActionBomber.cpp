/*
 * Decides when an enemy bomber lays a bomb. ActionBomber's attack routines act only while
 * m_bMoveOneStep is set and roll their chances anew on each call; throwing subclasses reuse its
 * wall check and landing test. The explode kind adds a freeze after bombing, and the sudden kind
 * bombs when its path ends instead of rolling.
 */
#include "ai/rolebehavior/ActionBomber.h"

#include "core/BaseCode.h"
#include "engine/Time.h"

namespace bg {

// ---- ActionBomber ----

void ActionBomber::Awake() {
    ActionBase::Awake();
    m_bomberMan = GetComponent<BomberMan>();
    m_mapLayer = MapLayer::Instance();
}

void ActionBomber::Attack2(bool) {}

void ActionBomber::ProcessAttack() {
    BomberMan* bomber = m_bomberMan.get();
    if (!m_bMoveOneStep || !m_mapLayer || !bomber) return;
    // Two rolls in a row: the wall search, which has a roll of its own, gets its turn only when
    // this one fails.
    if (BaseCode::IsHitChance(m_proSetBombIgnoreWall))
        bomber->SetBomb();
    else
        SetBombNearWall();
}

bool ActionBomber::SetBombNearWall() {
    BomberMan* bomber = m_bomberMan.get();
    const MapLayer* map = m_mapLayer.get();
    if (!bomber || !map || !BaseCode::IsHitChance(m_proBombWall)) return false;
    const Vector2 cell = bomber->posGrid();
    const DIR behind = Direction::GetOppositeDirection(bomber->dir4());
    for (DIR dir : {DIR::UP, DIR::RIGHT, DIR::DOWN, DIR::LEFT}) {
        // Skips the cell at the role's back: facing UP, it tries UP, RIGHT and LEFT. The first
        // wall ends the search.
        if (dir == behind || !map->HasWall(Direction::GetNearbyPos(cell, dir, 1))) continue;
        bomber->SetBomb();
        return true;
    }
    return false;
}

void ActionBomber::ProcessThrowAttack() {
    BomberMan* bomber = m_bomberMan.get();
    if (!m_bMoveOneStep || !bomber || !bomber->CanSetBomb()) return;
    // CanSetBomb was already asked above, hence the false.
    if (!SetBombNearWall() && BaseCode::IsHitChance(m_proSetBombIgnoreWall)) Attack2(false);
}

bool ActionBomber::IsFreeToLand(const Vector2& posGrid) const {
    const MapLayer* map = m_mapLayer.get();
    return map && !map->HasBlockItem(posGrid) && !map->HasBlockObject(posGrid);
}

// ---- ActionBomberExplode ----

void ActionBomberExplode::Update() {
    if (Time::timeScale() < 0.001f) return;
    const Role* role = m_roleBase.get();
    // ActionFrame has no time-scale check, so this override makes its own; withholding the frame
    // keeps the behaviour idle during the pause.
    if (role && role->isAlive() && m_pauseTimeOut.IsTimeOut(PAUSE_AFTER_BOMB)) ActionFrame();
}

void ActionBomberExplode::ProcessAttack() {
    BomberMan* bomber = m_bomberMan.get();
    if (!m_bMoveOneStep || !m_mapLayer || !bomber) return;
    if (BaseCode::IsHitChance(m_proSetBombIgnoreWall))
        bomber->SetBomb();
    else if (!SetBombNearWall())
        return;
    bomber->StopMove();
    m_pauseTimeOut.Start();
}

// ---- ActionBomberSudden ----

void ActionBomberSudden::Awake() {
    ActionBalloonSudden::Awake();
    m_bomberMan = GetComponent<BomberMan>();
}

void ActionBomberSudden::OnFindPathFinish() {
    ActionBalloonSudden::OnFindPathFinish();
    if (BomberMan* bomber = m_bomberMan.get()) bomber->SetBomb();
}

void ActionBomberSudden::OnFindPathFailed(AutoFindPath::ERROR eEvent) {
    ActionBalloonSudden::OnFindPathFailed(eEvent);
    // A failed path ends in a bomb as well.
    if (BomberMan* bomber = m_bomberMan.get()) bomber->SetBomb();
}

BG_REGISTER_COMPONENT(ActionBomber, ActionBase, BG_FIELD(m_proBombWall), BG_FIELD(m_proSetBombIgnoreWall))
BG_REGISTER_COMPONENT(ActionBomberExplode, ActionBomber)
BG_REGISTER_COMPONENT(ActionBomberSudden, ActionBalloonSudden)

}  // namespace bg
