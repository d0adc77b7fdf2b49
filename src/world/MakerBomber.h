#pragma once
// A maker: a gate that puts new enemies on the map when the host says so. It stands on its cell
// as an obstacle and fire never kills it.
#include "world/Role.h"

namespace bg {

class MakerBomber : public Role {
    BG_COMPONENT(MakerBomber)
public:
    bool isBlockObject() const override { return true; }
    bool isDeathless() const override { return true; }
};

}  // namespace bg
