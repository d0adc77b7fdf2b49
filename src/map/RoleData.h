#pragma once
#include <string>

#include "engine/math/Vector2.h"
#include "map/MapEnums.h"

namespace bg {

// One role placed on a map. What data1..data3 mean depends on roleType (speed, vision, blast
// length, direction, timings); whole-number attributes are read with Mathf::TruncToInt, as a custom
// map may hold any float there.
struct RoleData {
    std::string guidRole;
    Vector2 posGrid{0, 0};
    ROLE_TYPE roleType = ROLE_TYPE::NONE;
    float data1 = 0;
    float data2 = 0;
    float data3 = 0;

    friend bool operator==(const RoleData&, const RoleData&) = default;
};

}  // namespace bg
