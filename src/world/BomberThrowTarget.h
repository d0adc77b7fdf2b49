#pragma once
// Bombers that throw one bomb at a cell; the bomb flies along an arc from the bomber's cell.
#include <string>

#include "world/BomberMan.h"

namespace bg {

class BomberThrowTarget : public BomberMan {
    BG_COMPONENT(BomberThrowTarget)
public:
    // Sends the throw intent towards posGrid.
    void ThrowBomb(const Vector2& posGrid);
    // Relayed throw: a flying bomb from m_templateFlyBomb.
    void OnThrowBomb(const std::string& guidBomb, const Vector2& posGrid);

protected:
    float m_bombFlyTime = 1;
    std::string m_templateFlyBomb;  // resource path of the flying bomb
};

class BomberThrow1 : public BomberThrowTarget {
    BG_COMPONENT(BomberThrow1)
};

}  // namespace bg
