/*
 * Carries out a blast and shows it. OnDead calls Explode, which settles team and attacker, sends
 * the flame out in four directions through SpreadFlame and passes the lengths reached to
 * ShowExplodeEffect. Burning cells are kept by AttackMgr, which the static queries read, so the
 * blast counts even when nothing is drawn.
 */
#include "world/Bomb.h"

#include <algorithm>
#include <string>

#include "audio/GameAudio.h"
#include "core/AppConst.h"
#include "core/SceneObjectPool.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "move/MapUtility.h"
#include "progress/GameFuncEconomy.h"
#include "server/AttackMgr.h"
#include "world/GlobalData.h"
#include "world/MapItem.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

constexpr float kFlameHeight = 0.5f;

// How far the flame gets along dir, reporting each cell it covers to the attack registry: walls
// in its way are asked to go; the cell behind them is untouched.
int SpreadFlame(const MapLayer& map, const Vector2& center, DIR dir, int length, TEAM team,
                const std::string& attacker, const Bomb::DestroyMapItem& onDestroyMapItem) {
    const RoleMgr& roles = RoleMgr::Instance();
    // The map's edge comes first, then the block item. An item that is neither wall nor stone does
    // not decide the matter; the test for bombs and block objects does.
    const auto lookAt = [&](const Vector2& cell) {
        if (map.IsOutsideMap(cell)) return FLAME_CELL::BLOCKED;
        if (const MapItem* block = map.GetBlockItem(cell)) {
            if (MapItem::IsWall(block->ItemType())) return FLAME_CELL::WALL;
            if (MapItem::IsStone(block->ItemType())) return FLAME_CELL::BLOCKED;
        }
        return roles.GetBombByPos(cell) || map.HasBlockObject(cell) ? FLAME_CELL::STOPPER : FLAME_CELL::OPEN;
    };
    // With length 3 and a wall on the second cell, cell 1 is registered as burning, the wall on
    // cell 2 is reported, and the answer is 2: the wall's cell counts for drawing but is not
    // registered.
    return Bomb::WalkFlame(
        center, dir, length, lookAt,
        [&](const Vector2& cell) { AttackMgr::AddExplodePos(cell, team, attacker, dir); },
        [&](const Vector2& cell) {
            // The item exists here, because lookAt answers WALL only for a cell where it has just
            // found one.
            if (onDestroyMapItem) onDestroyMapItem(cell, map.GetBlockItem(cell)->ItemType());
        });
}

// One flame piece from the pool; false when the piece cannot be made.
bool PlaceFlame(SceneObjectPool& pool, Transform* parent, const Vector3& posWorld, int sortingOrder) {
    static const std::string path(Bomb::m_explodeEffectPath);
    SceneObject* piece = pool.LoadSceneObject(path, parent);
    if (!piece) return false;
    piece->transform().setPosition(posWorld);
    // The centre and the rays share one kind of piece but not one sorting order, so the order is
    // set at each use.
    for (MeshRenderer* renderer : piece->GetComponentsInChildren<MeshRenderer>())
        renderer->setSortingOrder(sortingOrder);
    return true;
}

}  // namespace

bool Bomb::IsBurning(const Vector2& posGrid) {
    std::string attacker;
    // The attacker is an output the query requires; it is not needed here.
    return AttackMgr::IsExplodePos(posGrid, attacker);
}

std::vector<Vector2> Bomb::BurningCells() {
    return AttackMgr::ExplodeCells();
}

float Bomb::BurnTime() {
    return AttackMgr::EXPLODE_TIME;
}

void Bomb::Init(std::string idOwner, int nLen, DestroyMapItem onDestroyMapItem) {
    m_idOwner = std::move(idOwner);
    m_nExplodeLength = nLen;
    // Without this callback a wall still stops the flame, but no one is asked to destroy it.
    m_onDestroyMapItem = std::move(onDestroyMapItem);
}

void Bomb::OnRoleData(float nData1, float, float) {
    // Fractions are cut off: 2.9 gives a length of 2.
    m_nExplodeLength = Mathf::TruncToInt(nData1);
}

void Bomb::Start() {
    Active();
    if (isFusedBomb()) GameAudio::PlayEffect(SoundName::LayBomb);
}

void Bomb::Update() {
    BlinkFrame();
    // Seconds after arming of the ticks, before the count-down's end; a bomb set off early by
    // another blast just stops ticking.
    static constexpr float kTicks[] = {1.9f, 2.3f, 2.6f, 2.8f};
    // After the fourth tick m_nFuseTicks equals the table's size, and this test returns before the
    // table is read past its end.
    if (!isFusedBomb() || !m_bAlive || m_nFuseTicks >= std::size(kTicks)) return;
    m_fFuseTime += Time::deltaTime();
    if (m_fFuseTime < kTicks[m_nFuseTicks]) return;
    ++m_nFuseTicks;
    GameAudio::PlayEffect(SoundName::FuseTick);
}

void Bomb::Active() {
    SetAnimBool(S_StartUp, true);
}

void Bomb::SetAnimBool(std::string_view name, bool value) {
    if (Animator* animator = m_animator.get()) animator->SetBool(name, value);
}

void Bomb::OnDead() {
    if (!m_bAlive) return;  // a repeated death must not blast twice
    Role3D::OnDead();
    if (isFusedBomb()) GameAudio::PlayEffect(SoundName::Explode);
    // NONE and the empty attacker leave it to Explode to derive both from the owner.
    Explode(m_nExplodeLength, m_nExplodeLength, m_nExplodeLength, m_nExplodeLength, true, TEAM::NONE, {});
    StartRoutine(RemoveNextFrame());
}

Routine Bomb::RemoveNextFrame() {
    // Waiting first keeps DelRole from running inside the OnDead call that started this routine.
    co_await WaitFrames(1);
    RoleMgr::Instance().DelRole(m_strGuid);
}

void Bomb::Explode(int nUpLen, int nDownLen, int nLeftLen, int nRightLen, bool bIncludeCenter, TEAM team,
                   const std::string& guidAttacker) {
    const MapLayer* map = MapLayer::Instance();
    if (!map) return;
    SetAnimBool(S_Dead, true);
    const RoleMgr& roles = RoleMgr::Instance();
    if (team == TEAM::NONE) {
        // The bomb's own team stands when it has no owner or the owner is no longer registered.
        team = m_team;
        if (const Role* owner = m_idOwner.empty() ? nullptr : roles.GetRole(m_idOwner)) team = owner->team();
    }
    // Only an empty id falls back to the bomb itself; an owner who has left the registry is still
    // credited.
    std::string attacker = GameFunc::IsTransmitMachine(m_roleType) ? guidAttacker : m_idOwner;
    if (attacker.empty()) attacker = m_strGuid;

    const Vector2 center = posGrid();
    if (bIncludeCenter) AttackMgr::AddExplodePos(center, team, attacker, DIR::NONE);
    // Each length is replaced by the distance reached, so that the effect below does not draw
    // flames beyond an obstacle.
    nUpLen = SpreadFlame(*map, center, DIR::UP, nUpLen, team, attacker, m_onDestroyMapItem);
    nRightLen = SpreadFlame(*map, center, DIR::RIGHT, nRightLen, team, attacker, m_onDestroyMapItem);
    nDownLen = SpreadFlame(*map, center, DIR::DOWN, nDownLen, team, attacker, m_onDestroyMapItem);
    nLeftLen = SpreadFlame(*map, center, DIR::LEFT, nLeftLen, team, attacker, m_onDestroyMapItem);
    ShowExplodeEffect(nUpLen, nDownLen, nLeftLen, nRightLen, bIncludeCenter);
}

void Bomb::ShowExplodeEffect(int nUpLen, int nDownLen, int nLeftLen, int nRightLen, bool bIncludeCenter) {
    if (!GlobalData::drawn) return;
    SceneObjectPool& pool = *SceneObjectPool::Instance();
    SceneObject* root = GlobalData::explodeEffectRoot.get();
    Transform* parent = root ? &root->transform() : nullptr;
    Vector3 origin = MapUtility::Grid2World(posGrid());
    origin.y = kFlameHeight;
    // If the pool cannot supply a piece, the rest of the effect is given up; the cells are already
    // registered by then.
    if (bIncludeCenter && !PlaceFlame(pool, parent, origin, AppConst::SORT_ORDER_BOMB_FIRE_CENTER)) return;

    const std::pair<DIR, int> rays[] = {
        {DIR::UP, nUpLen}, {DIR::RIGHT, nRightLen}, {DIR::DOWN, nDownLen}, {DIR::LEFT, nLeftLen}};
    for (const auto& [dir, length] : rays) {
        const Vector3 step = AbstractMove::GroundVector(dir) * AppConst::GRID_SIZE;
        for (int n = 1; n <= length; ++n) {
            // Starts at the previous cell's centre, and four quarter steps lead to this cell's
            // centre. A ray of length 2 takes 8 pieces, or 6 without the centre piece, as its
            // first cell then has only quarters 3 and 4.
            const Vector3 from = origin + step * static_cast<float>(n - 1);
            // Without the centre piece the first cell starts three quarters of the way out.
            for (int quarter = (n == 1 && !bIncludeCenter) ? 3 : 1; quarter <= 4; ++quarter) {
                if (!PlaceFlame(pool, parent, from + step * (quarter / 4.0f), AppConst::SORT_ORDER_BOMB_FIRE))
                    return;
            }
        }
    }
}

// The template's length is a starting value that Init and OnRoleData overwrite.
BG_REGISTER_COMPONENT(Bomb, Role, BG_FIELD(m_nExplodeLength))
BG_REGISTER_COMPONENT(Bomb_BMB, Bomb)

}  // namespace bg
