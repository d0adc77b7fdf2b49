/*
 * Chooses between a random bomb, fleeing from an enemy and walking up to a maker, in that order,
 * at each step. Flights and maker walks are both paths followed over many frames, told apart by
 * the role's move intent: Flee and AttackMaker set it when they send the role off, and later calls
 * read it to see what is under way. The bomb at a maker is laid only when that path finishes,
 * which also starts the wait before the next maker walk.
 */
#include "ai/rolebehavior/ActionSlyBomber.h"

#include <vector>

#include "core/AppConst.h"
#include "core/BaseCode.h"
#include "engine/math/Mathf.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

// A maker is approached from the side the bomber comes from: a diagonal splits into its two parts.
std::vector<DIR> ApproachDirections(DIR fromMaker) {
    switch (fromMaker) {
        case DIR::LEFT_UP:
            return {DIR::LEFT, DIR::UP};
        case DIR::RIGHT_UP:
            return {DIR::RIGHT, DIR::UP};
        case DIR::RIGHT_DOWN:
            return {DIR::RIGHT, DIR::DOWN};
        case DIR::LEFT_DOWN:
            return {DIR::LEFT, DIR::DOWN};
        case DIR::UP:
        case DIR::RIGHT:
        case DIR::DOWN:
        case DIR::LEFT:
            return {fromMaker};
        default:
            return {};
    }
}

// +1 near the low edge, -1 near the high edge, else 0.
float AwayFromEdge(float pos, float size) {
    // With size 15 and EDGE_DSTN 2, positions up to 2 give 1, positions from 13 give -1, and those
    // between give 0.
    if (pos <= ActionSlyBomber::EDGE_DSTN) return 1;
    if (pos >= size - ActionSlyBomber::EDGE_DSTN) return -1;
    return 0;
}

}  // namespace

void ActionSlyBomber::OnRoleData(float, float nData2, float) {
    m_searchMakerDstn = Mathf::TruncToInt(nData2);
}

bool ActionSlyBomber::IsFollowing(std::string_view intent) const {
    const Role* role = m_roleBase.get();
    // The intent alone is not enough: it counts only while the behaviour is still processing.
    return isProcessing() && role && role->moveIntent() == intent;
}

void ActionSlyBomber::ProcessAttack() {
    BomberMan* bomber = m_bomberMan.get();
    if (!m_bMoveOneStep || !m_mapLayer || !bomber) return;
    // No random bombs on the way to a maker, since the bomb is meant for the end of that walk.
    if (!IsFollowing(AppConst::IntentBombMaker) && BaseCode::IsHitChance(m_proSetBombIgnoreWall)) {
        bomber->SetBomb();
        return;
    }
    // Flee also returns true while an earlier flight is still running, so no maker walk can
    // replace it. The reverse is possible: a flight may take over from a maker walk.
    if (!Flee()) AttackMaker();
}

bool ActionSlyBomber::Flee() {
    if (!m_enableAvoidPlayer || !m_findPath) return false;
    if (IsFollowing(AppConst::IntentAvoid)) return true;
    const auto foothold = FindFoothold();
    Role* role = m_roleBase.get();
    if (!foothold || !role) return false;
    role->MoveTo(*foothold);
    SetIntent(AppConst::IntentAvoid);
    return true;
}

std::optional<Vector2> ActionSlyBomber::FindFoothold() const {
    const Role* role = m_roleBase.get();
    const MapLayer* map = m_mapLayer.get();
    const Role* enemy = FindEnemyNearby(static_cast<float>(m_searchPlayerDstn));
    if (!role || !map || !enemy) return std::nullopt;
    const Vector2 cell = role->posGrid();
    const Vector2 size = map->GetMapSize();
    const Vector2 offEdge(AwayFromEdge(cell.x, size.x), AwayFromEdge(cell.y, size.y));
    // Getting off an edge comes first, whatever side the enemy is on; if that finds no cell, the
    // search away from the enemy still follows.
    if (offEdge.x != 0 || offEdge.y != 0) {
        if (auto foothold = SearchFoothold(cell, offEdge, DEF_AVOID_DSTN)) return foothold;
    }
    const Vector2 enemyCell = enemy->posGrid();
    const bool sameCell = enemyCell.x == cell.x && enemyCell.y == cell.y;
    // Two roles on one cell give no direction to flee in, so a fixed diagonal stands in.
    const Vector2 away =
        sameCell ? Vector2(1, 1) : Direction::GetDIRVector(Direction::GetDir8(enemyCell, cell));
    return SearchFoothold(cell, away, m_searchPlayerDstn);
}

std::optional<Vector2> ActionSlyBomber::SearchFoothold(const Vector2& origin, const Vector2& offset,
                                                       int range) const {
    const MapLayer* map = m_mapLayer.get();
    if (!map) return std::nullopt;
    // The path query runs only for cells that are not blocked.
    const auto usable = [&](const Vector2& p) { return !map->IsGridBlocked(p) && IsReachable(p); };
    const bool diagonal = offset.x != 0 && offset.y != 0;
    for (int r = range; r >= 1; --r) {
        const Vector2 p = origin + offset * static_cast<float>(r);
        if (usable(p)) return p;
        if (!diagonal) continue;
        // From (5,5) with offset (1,-1) and r = 3, p is (8,2); if it fails, (7,2) and then (8,3)
        // are tried before r drops to 2.
        if (const Vector2 q = p - Vector2(offset.x, 0); usable(q)) return q;
        if (const Vector2 q = p - Vector2(0, offset.y); usable(q)) return q;
    }
    return std::nullopt;
}

bool ActionSlyBomber::IsReachable(const Vector2& posGrid) const {
    const AutoFindPath* follower = m_findPath.get();
    return follower && follower->IsCanArrivePos(posGrid);
}

void ActionSlyBomber::AttackMaker() {
    BomberMan* bomber = m_bomberMan.get();
    const MapLayer* map = m_mapLayer.get();
    // Unlike Flee, this never interrupts a path already being followed.
    if (!bomber || !map || !bomber->CanSetBomb() || isProcessing() ||
        !m_tmoutBombMaker.IsTimeOut(static_cast<float>(m_intervalBombMaker)))
        return;
    const Vector2 cell = bomber->posGrid();
    const MakerBomber* target = nullptr;
    for (const MakerBomber* maker : RoleMgr::Instance().GetMakerBomberEnumrator()) {
        if (maker && Vector2::Distance(maker->posGrid(), cell) <= static_cast<float>(m_searchMakerDstn)) {
            target = maker;
            // Takes the first maker in range in the registry's order, not the nearest.
            break;
        }
    }
    if (!target) return;
    const Vector2 makerCell = target->posGrid();
    // The direction runs from the maker to the bomber: with the bomber at LEFT_UP, the cell left
    // of the maker is tried, then the one above it. If neither will do, nothing is started and the
    // timer stays untouched, so a later step can try again.
    for (DIR dir : ApproachDirections(Direction::GetDir8(makerCell, cell))) {
        const Vector2 approach = Direction::GetNearbyPos(makerCell, dir, 1);
        if (map->IsGridBlocked(approach) || !IsReachable(approach)) continue;
        bomber->MoveTo(approach);
        SetIntent(AppConst::IntentBombMaker);
        return;
    }
}

void ActionSlyBomber::OnFindPathFinish() {
    const Role* role = m_roleBase.get();
    // Read before the base handler runs, so the decision doesn't depend on what that does to the
    // intent.
    const bool towardsMaker = role && role->moveIntent() == AppConst::IntentBombMaker;
    ActionBomber::OnFindPathFinish();
    if (!towardsMaker) return;
    if (BomberMan* bomber = m_bomberMan.get()) bomber->SetBomb();
    // The interval counts from arrival, not from departure; a walk that fails does not start it.
    m_tmoutBombMaker.Start();
}

BG_REGISTER_COMPONENT(ActionSlyBomber, ActionBomber, BG_FIELD(m_intervalBombMaker),
                      BG_FIELD(m_searchMakerDstn), BG_FIELD(m_searchPlayerDstn),
                      BG_FIELD(m_enableAvoidPlayer))

}  // namespace bg
