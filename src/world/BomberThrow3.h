#pragma once
// Bombers that throw several bombs at once, one per target cell, as many as they have left.
#include <string>
#include <vector>

#include "net/MsgRecords.h"
#include "world/BomberMan.h"

namespace bg {

class BomberThrow3 : public BomberMan {
    BG_COMPONENT(BomberThrow3)
public:
    // Sends one throw intent for the first GetLeftBombNum() targets; nothing for none.
    void Throw3Bomb(const std::vector<Vector2>& listPos);
    // Relayed throw: one flying bomb per identifier and target, at most as many as it has left.
    void OnThrow3Bomb(const MsgThrow3Bomb& msg);

protected:
    float m_bombFlyTime = 1;
    std::string m_templateFlyBomb;  // resource path of the flying bomb
};

}  // namespace bg
