#pragma once
// What a dead player comes back with.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "map/MapEnums.h"

namespace bg {

struct RebornInfo {
    std::string guidRole;
    Vector2 posGrid{0, 0};  // where it died, or stood when it changed role
    ROLE_TYPE roleType = ROLE_TYPE::NONE;
    std::vector<MAP_ITEM> listItem;
};

}  // namespace bg
