/*
 * Rates kills: GetKillRoleScore gives the points for one enemy of a kind as a multiple of
 * BASE_SCORE, and CalcKillEnemyGold turns a number of kills into gold at a falling rate.
 */
#include "server/RoleScore.h"

namespace bg {

// The cast drops any fraction. The factors used below lose nothing, 1.5 giving 15 and 2.5 giving
// 25, but 1.25 would give 12.
int32_t RoleScore::MultiplyBaseScore(float times) {
    return static_cast<int32_t>(times * BASE_SCORE);
}

// An invisible kind stands in a higher group than its visible namesake: Tiger pays 15,
// Invisible_Tiger 20.
int32_t RoleScore::GetKillRoleScore(ROLE_TYPE roleType) {
    switch (roleType) {
        case ROLE_TYPE::Balloon:
        case ROLE_TYPE::Bomber_Normal:
        case ROLE_TYPE::Bomber_Normal2:
        case ROLE_TYPE::Bomber_Throw1:
        case ROLE_TYPE::Bomber_Throw1B:
            return MultiplyBaseScore(1);
        case ROLE_TYPE::Tiger:
        case ROLE_TYPE::Bomber_Normal3:
        case ROLE_TYPE::Bomber_Target:
        case ROLE_TYPE::Bomber_Target2:
        case ROLE_TYPE::Bomber_Throw1X:
        case ROLE_TYPE::Bomber_Throw3:
        case ROLE_TYPE::Bomber_Throw3B:
        case ROLE_TYPE::Bomber_Sudden:
        case ROLE_TYPE::Bomber_Sudden2:
        case ROLE_TYPE::Invisible_Balloon:
        case ROLE_TYPE::Invisible_BomberNormal:
        case ROLE_TYPE::Invisible_BomberThrow1:
            return MultiplyBaseScore(1.5f);
        case ROLE_TYPE::Leopard:
        case ROLE_TYPE::Ghost:
        case ROLE_TYPE::Bomber_Explode:
        case ROLE_TYPE::Bomber_Explode2:
        case ROLE_TYPE::Bomber_Target5:
        case ROLE_TYPE::Bomber_Throw3X:
        case ROLE_TYPE::Invisible_Tiger:
        case ROLE_TYPE::Invisible_BomberTarget:
        case ROLE_TYPE::Invisible_BomberThrow3:
            return MultiplyBaseScore(2);
        case ROLE_TYPE::Bomber_Explode3:
        case ROLE_TYPE::Invisible_BomberExplode:
            return MultiplyBaseScore(2.5f);
        case ROLE_TYPE::Coin:
        case ROLE_TYPE::Invisible_Leopard:
        case ROLE_TYPE::Invisible_Ghost:
            return MultiplyBaseScore(3);
        case ROLE_TYPE::Bomber_Sly:
        case ROLE_TYPE::Invisible_Coin:
            return MultiplyBaseScore(4);
        // A kind without a case is worth no points, so a new enemy has to be added above to count.
        default:
            return 0;
    }
}

int32_t RoleScore::CalcKillEnemyGold(int32_t nKillAmount) {
    const int32_t gold = nKillAmount * KILL_GOLD;
    if (nKillAmount <= COUNT_LEVEL1) return gold;
    // The 200, 400 and 300 below are worked out from KILL_GOLD and the two levels and must change
    // with them. 20 kills: 400 at full rate, (400 - 200) / 2 + 200 = 300. 24 kills: 480, (480 -
    // 400) / 4 + 300 = 320.
    if (nKillAmount <= COUNT_LEVEL2) return (gold - 200) / 2 + 200;
    return (gold - 400) / 4 + 300;
}

}  // namespace bg
