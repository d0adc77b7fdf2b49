#pragma once
// Points per enemy kind and the gold that kills are worth at the end of a match.
#include <cstdint>

#include "map/MapEnums.h"

namespace bg {

class RoleScore {
public:
    static constexpr int32_t BASE_SCORE = 10;
    static constexpr int32_t KILL_GOLD = 20;
    static constexpr int32_t COUNT_LEVEL1 = 10;
    static constexpr int32_t COUNT_LEVEL2 = 20;

    static int32_t GetKillRoleScore(ROLE_TYPE roleType);
    static int32_t MultiplyBaseScore(float times);
    // Each of the first ten kills pays KILL_GOLD, the next ten half as much, later ones a quarter.
    static int32_t CalcKillEnemyGold(int32_t nKillAmount);
};

}  // namespace bg
