#pragma once
// Enemy bombers: lay bombs at cell centres, at random or next to walls; the explode kind freezes
// after each bomb, the sudden kind ends its dash with one.
#include "ai/rolebehavior/ActionBalloon.h"
#include "world/BomberMan.h"
#include "world/MapLayer.h"

namespace bg {

class ActionBomber : public ActionBase {
    BG_COMPONENT(ActionBomber)
public:
    // The variant's direct attack; bCheck first requires that the bomber may lay a bomb.
    virtual void Attack2(bool bCheck);

protected:
    void Awake() override;
    void ProcessAttack() override;
    // With the m_proBombWall chance: a bomb when a wall is next to the role, ahead or to a side.
    bool SetBombNearWall();
    // The throwers' attack: a wall bomb first, else with the m_proSetBombIgnoreWall chance a throw.
    void ProcessThrowAttack();
    // No stone, wall or obstacle role on the cell, and the cell lies on the map.
    bool IsFreeToLand(const Vector2& posGrid) const;

    int m_proBombWall = 0;
    int m_proSetBombIgnoreWall = 10;
    Ref<BomberMan> m_bomberMan;
    Ref<MapLayer> m_mapLayer;
};

class ActionBomberExplode : public ActionBomber {
    BG_COMPONENT(ActionBomberExplode)
public:
    static constexpr float PAUSE_AFTER_BOMB = 0.8f;

protected:
    void Update() override;
    void ProcessAttack() override;

private:
    TimeOut m_pauseTimeOut;
};

class ActionBomberSudden : public ActionBalloonSudden {
    BG_COMPONENT(ActionBomberSudden)
protected:
    void Awake() override;
    void OnFindPathFinish() override;
    void OnFindPathFailed(AutoFindPath::ERROR eEvent) override;

private:
    Ref<BomberMan> m_bomberMan;
};

}  // namespace bg
