#pragma once
// Which of a placed role's three attributes the map editor offers, with label, range and step, and
// which values a newly placed or newly made role starts with.
#include <optional>
#include <string>

#include "map/MapEnums.h"
#include "map/RoleData.h"

namespace bg {

struct RoleAttributeInfo {
    float minValue = 0;
    float maxValue = 0;
    std::string attributeName;
    float stepValue = 1;
};

// One entry per attribute (data1, data2, data3); none: not shown, and the value stays as it is.
struct RoleAttributeConfig {
    const RoleAttributeInfo* first = nullptr;
    const RoleAttributeInfo* second = nullptr;
    const RoleAttributeInfo* third = nullptr;
};

class RoleAttributeMgr {
public:
    // None for NONE and Editor_Role. The caller fills in identifier and cell.
    static std::optional<RoleData> GetDefaultRoleData(ROLE_TYPE roleType);
    // None for kinds the editor offers nothing for.
    static std::optional<RoleAttributeConfig> GetRoleAttributeConfig(ROLE_TYPE roleType);
    // Kinds whose behaviour the attributes never change.
    static bool IsUnconfigurableRole(ROLE_TYPE roleType);

    static const RoleAttributeInfo speed1_4;
    static const RoleAttributeInfo speed4_7;
    static const RoleAttributeInfo vision0_10;
    static const RoleAttributeInfo bombLen1_6;
    static const RoleAttributeInfo bombLen1_25;
    static const RoleAttributeInfo bombNum1_7;
    static const RoleAttributeInfo throwDstn1_8;
    static const RoleAttributeInfo throwDstn15_30;
    static const RoleAttributeInfo explodeInter1_10;
    static const RoleAttributeInfo explode_delay0_5;
    static const RoleAttributeInfo reboundDelay1_15;
    static const RoleAttributeInfo extend_delay0_1;
    static const RoleAttributeInfo direction1_4;
    static const RoleAttributeInfo searchMaker3_15;
};

}  // namespace bg
