/*
 * Describes the up to three adjustable values of a role kind. DefaultsOf and
 * GetRoleAttributeConfig are parallel tables tied by position: data1, data2 and data3 start with
 * the defaults, and the first, second and third info of the config describe them.
 * IsUnconfigurableRole stands before both, so a kind listed there gets neither. A change to one
 * table has to be matched in the other.
 */
#include "progress/RoleAttributeMgr.h"

namespace bg {

// These infos are shared between kinds: the configs hold their addresses, not copies, so a changed
// number here reaches each kind that uses the info.
const RoleAttributeInfo RoleAttributeMgr::speed1_4{1, 4, "speed", 1};
const RoleAttributeInfo RoleAttributeMgr::speed4_7{4, 7, "speed", 1};
const RoleAttributeInfo RoleAttributeMgr::vision0_10{0, 10, "vision", 1};
const RoleAttributeInfo RoleAttributeMgr::bombLen1_6{1, 6, "bomb length", 1};
// Same label as the one above but a wider range, used for bombs and machines; the bomber kinds
// that have a bomb length use the range up to 6.
const RoleAttributeInfo RoleAttributeMgr::bombLen1_25{1, 25, "bomb length", 1};
const RoleAttributeInfo RoleAttributeMgr::bombNum1_7{1, 7, "bomb num", 1};
const RoleAttributeInfo RoleAttributeMgr::throwDstn1_8{1, 8, "throw distance", 1};
const RoleAttributeInfo RoleAttributeMgr::throwDstn15_30{15, 30, "throw distance", 1};
const RoleAttributeInfo RoleAttributeMgr::explodeInter1_10{1, 10, "explode interval", 1};
const RoleAttributeInfo RoleAttributeMgr::explode_delay0_5{0, 5, "Delay", 1};
// The name counts in tenths: the range is 0.1 to 1.5.
const RoleAttributeInfo RoleAttributeMgr::reboundDelay1_15{0.1f, 1.5f, "Delay", 0.1f};
const RoleAttributeInfo RoleAttributeMgr::extend_delay0_1{0, 1, "Delay", 0.1f};
const RoleAttributeInfo RoleAttributeMgr::direction1_4{1, 4, "direction", 1};
const RoleAttributeInfo RoleAttributeMgr::searchMaker3_15{3, 15, "search distance", 1};

namespace {

// Infos that only one kind uses.
const RoleAttributeInfo kProbabilityItem5_25{5, 25, "probability of item", 1};
const RoleAttributeInfo kExplodeInterval1_60{1, 60, "explode interval", 1};
const RoleAttributeInfo kRotateTime2_10{2, 10, "rotate time", 1};  // tenths of a second

// Starting values by position; what a position means depends on the kind's config.
struct Defaults {
    float data1, data2, data3;
};

// Each default of a configurable kind lies within the range of the info in the same position, and
// a position without an info starts at 0. Keep both when adding a kind.
Defaults DefaultsOf(ROLE_TYPE roleType) {
    using R = ROLE_TYPE;
    switch (roleType) {
        case R::Bomb:
            return {2, 0, 0};
        case R::Leopard:
            return {5, 0, 0};
        case R::Coin:
            return {5, 2, 0};
        case R::Ghost:
            return {2, 2, 0};
        // Read with its config: speed 3, vision 0, bomb length 3.
        case R::Bomber_Normal3:
            return {3, 0, 3};
        case R::Bomber_Explode3:
            return {2, 0, 3};
        // Shares the throw range 1 to 8 with the group below, but starts at 6 instead of 4.
        case R::Bomber_Target2:
            return {2, 0, 6};
        case R::Bomber_Throw1B:
        case R::Bomber_Throw3B:
        case R::Invisible_BomberThrow1:
        case R::Invisible_BomberThrow3:
            return {2, 0, 4};
        // 15 is the lower end of throwDstn15_30; the 4 of the group above would fall outside it.
        case R::Bomber_Target5:
        case R::Bomber_Throw1X:
        case R::Bomber_Throw3X:
            return {2, 0, 15};
        // The second value is a search distance from 3 to 15 here, not a vision, so it cannot
        // start at 0 as with the other bombers.
        case R::Bomber_Sly:
            return {3, 6, 3};
        case R::Maker_BomberNormal:
        case R::Maker_BomberExplode:
        case R::Maker_BomberTarget:
        case R::Maker_BomberThrow1:
        case R::Maker_BomberThrow3:
        case R::Maker_BomberSudden:
            return {1, 0, 0};
        case R::Maker_Random:
            return {1, 10, 0};
        case R::Machine_Explode:
            return {2, 3, 0};
        case R::Machine_Ray_Explode:
            return {2, 3, 3};
        // The third value is a rotate time in tenths of a second, so 10 means one second; for
        // Machine_Ray_Explode above it is an explode interval.
        case R::Machine_Ray_Explode_R1:
        case R::Machine_Ray_Explode_R2:
        case R::Machine_Ray_Explode_RR:
            return {2, 3, 10};
        case R::Machine_Extend_Fire:
        case R::Machine_Turn_Fire:
            return {3, 3, 0};
        // The third value starts at 1, as the rebound delay must be at least 0.1; the extend delay
        // above may be 0.
        case R::Machine_Rebound_Fire:
            return {2, 3, 1};
        // Matches the speed and vision that the config gives to kinds without a case of their own.
        default:
            return {2, 0, 0};
    }
}

}  // namespace

// Asked by both lookups below, which keeps them in agreement on the kinds that have nothing to
// adjust.
bool RoleAttributeMgr::IsUnconfigurableRole(ROLE_TYPE roleType) {
    using R = ROLE_TYPE;
    switch (roleType) {
        case R::Balloon:
        case R::Tiger:
        case R::Bomber_Normal:
        case R::Bomber_Normal2:
        case R::Bomber_Explode:
        case R::Bomber_Explode2:
        case R::Bomber_Target:
        case R::Bomber_Throw1:
        case R::Bomber_Throw3:
        case R::Bomber_Sudden:
        case R::Bomber_Sudden2:
        case R::Invisible_Balloon:
        case R::Invisible_Tiger:
        case R::Invisible_Leopard:
        case R::Invisible_Ghost:
        case R::Invisible_Coin:
            return true;
        // A new kind counts as configurable until it is listed above, and then gets the fallbacks
        // of both tables.
        default:
            return false;
    }
}

std::optional<RoleData> RoleAttributeMgr::GetDefaultRoleData(ROLE_TYPE roleType) {
    // Neither value gets role data, so callers have to handle an empty result.
    if (roleType == ROLE_TYPE::NONE || roleType == ROLE_TYPE::Editor_Role) return std::nullopt;
    RoleData data;
    data.roleType = roleType;
    // DefaultsOf must not be asked for these kinds: its fallback would put 2 into data1 of a
    // Tiger, for example. They keep the initial values of RoleData.
    if (!IsUnconfigurableRole(roleType)) {
        const Defaults d = DefaultsOf(roleType);
        data.data1 = d.data1;
        data.data2 = d.data2;
        data.data3 = d.data3;
    }
    return data;
}

// An empty result means that nothing can be adjusted; a null pointer inside a config means that
// only this position is unused. The pointers lead to objects that live as long as the program and
// are not the caller's to free.
std::optional<RoleAttributeConfig> RoleAttributeMgr::GetRoleAttributeConfig(ROLE_TYPE roleType) {
    using R = ROLE_TYPE;
    if (roleType == R::NONE || roleType == R::Editor_Role || IsUnconfigurableRole(roleType))
        return std::nullopt;
    switch (roleType) {
        case R::Bomb:
            return RoleAttributeConfig{&bombLen1_25, &explode_delay0_5, nullptr};
        case R::Leopard:
        case R::Coin:
            return RoleAttributeConfig{&speed4_7, &vision0_10, nullptr};
        // These two differ only in their default speed, 3 against 2.
        case R::Bomber_Normal3:
        case R::Bomber_Explode3:
            return RoleAttributeConfig{&speed1_4, &vision0_10, &bombLen1_6};
        case R::Bomber_Target2:
        case R::Bomber_Throw1B:
        case R::Bomber_Throw3B:
        case R::Invisible_BomberThrow1:
        case R::Invisible_BomberThrow3:
            return RoleAttributeConfig{&speed1_4, &vision0_10, &throwDstn1_8};
        case R::Bomber_Target5:
        case R::Bomber_Throw1X:
        case R::Bomber_Throw3X:
            return RoleAttributeConfig{&speed1_4, &vision0_10, &throwDstn15_30};
        case R::Bomber_Sly:
            return RoleAttributeConfig{&speed1_4, &searchMaker3_15, &bombLen1_6};
        case R::Maker_BomberNormal:
        case R::Maker_BomberExplode:
        case R::Maker_BomberTarget:
        case R::Maker_BomberThrow1:
        case R::Maker_BomberThrow3:
        case R::Maker_BomberSudden:
            return RoleAttributeConfig{&direction1_4, nullptr, nullptr};
        case R::Maker_Random:
            // The default probability of 10 lies within this info's 5 to 25.
            return RoleAttributeConfig{&direction1_4, &kProbabilityItem5_25, nullptr};
        case R::Machine_Explode:
            return RoleAttributeConfig{&bombLen1_25, &kExplodeInterval1_60, nullptr};
        case R::Machine_Ray_Explode:
            return RoleAttributeConfig{&bombLen1_25, &direction1_4, &explodeInter1_10};
        case R::Machine_Ray_Explode_R1:
        case R::Machine_Ray_Explode_R2:
        case R::Machine_Ray_Explode_RR:
            return RoleAttributeConfig{&bombLen1_25, &direction1_4, &kRotateTime2_10};
        case R::Machine_Extend_Fire:
        case R::Machine_Turn_Fire:
            return RoleAttributeConfig{&bombLen1_25, &direction1_4, &extend_delay0_1};
        case R::Machine_Rebound_Fire:
            return RoleAttributeConfig{&bombLen1_25, &direction1_4, &reboundDelay1_15};
        // Ghost ends up here although DefaultsOf has a case for it: its speed 2 and vision 2 fit
        // these ranges.
        default:
            return RoleAttributeConfig{&speed1_4, &vision0_10, nullptr};
    }
}

}  // namespace bg
