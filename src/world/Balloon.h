#pragma once
// Balloons and beasts. The ghost and coin kinds float through walls, and a coin never turns.
#include "world/Role.h"

namespace bg {

class Balloon : public Role {
    BG_COMPONENT(Balloon)
protected:
    void Awake() override;
    int32_t BlockIgnoreFlag() const override;
};

}  // namespace bg
