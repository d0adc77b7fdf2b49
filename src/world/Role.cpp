/*
 * Splits a role's actions into requests and effects. A request such as Move or FaceToPos normally
 * just fills a message for SendIntent, and the role on this device changes when the matching On...
 * method runs and calls the Role3D version or a component. Awake stores the base speed and
 * collider size that UpdateMoveSpeed and touchRadius later work from. Invincibility is a small
 * state machine around m_invincibleType: StartInvincible sets it and wakes Update, and
 * UpdateInvincible clears it when the time is up, after which Update sleeps again.
 */
#include "world/Role.h"

#include <algorithm>
#include <cmath>

#include "ai/findpath/AutoFindPath.h"
#include "ai/rolebehavior/ActionBase.h"
#include "audio/GameAudio.h"
#include "core/AppConst.h"
#include "core/DelayInvoke.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "move/MapUtility.h"
#include "move/Move4Direction.h"
#include "move/PlayerMove.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "progress/RoleAttributeMgr.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

// The danger scan never needs to look further than a map can be wide.
constexpr int kMaxDangerScan = 4096;
constexpr int32_t kDeadAnimMilliseconds = 2000;

// Any type other than INVINCIBLE_BORN gets the ordinary limit, NONE included, so callers rule out
// NONE first.
float InvincibleLimit(INVINCIBLE_TYPE type) {
    return type == INVINCIBLE_TYPE::INVINCIBLE_BORN ? AppConst::INVINCIBLE_TIME_BORN
                                                    : AppConst::INVINCIBLE_TIME;
}

// Looked up afresh on each call and null when the object has no mesh, so callers test the result.
MeshRenderer* BlinkRenderer(const SceneObject& go) {
    return go.GetComponentInChildren<MeshRenderer>();
}

}  // namespace

// The base Awake must run first because it fills m_move. The speed found here is kept as the speed
// without shoes. Without a collider m_sizeRole stays zero.
void Role::Awake() {
    Role3D::Awake();
    if (const AbstractMove* move = m_move.get()) m_fSpeedSelf = move->moveSpeed();
    m_animator = GetComponent<Animator>();
    if (Animator* animator = m_animator.get()) animator->SetBool(PARAM_ALIVE, true);
    if (const auto* collider = GetComponent<BoxCollider>()) m_sizeRole = collider->bounds().size();
}

float Role::touchRadius() const {
    // The wider ground side decides: a collider of 0.8 by 1.0 gives a radius of 0.5.
    return m_touchRadius > 0 ? m_touchRadius : std::max(m_sizeRole.x, m_sizeRole.z) / 2;
}

void Role::Update() {
    // The blink runs before the test below, so the frame that ends an invincibility also puts
    // Update to sleep.
    BlinkFrame();
    // Nothing to do until an invincibility starts the blink again.
    if (m_invincibleType == INVINCIBLE_TYPE::NONE) Sleep(Hook::Update);
}

void Role::BlinkFrame() {
    // With game time stopped the colour stays as it is and the type is kept, so Update remains
    // awake for the moment time runs on.
    if (Time::timeScale() < 0.001f) return;
    UpdateInvincible();
}

void Role::MakePlayer() {
    m_bPlayer = true;
    m_canGetMapItem = true;
    AbstractMove* old = m_move.get();
    // The speed has to be read before the old component is destroyed.
    const float speed = old ? old->moveSpeed() : 1.0f;
    if (old) Destroy(old);
    if (!GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>();
    auto* playerMove = gameObject().AddComponent<PlayerMove>();
    playerMove->setMoveSpeed(speed);
    // Role3D forwards its movement calls through m_move, so it must point to the new component
    // from here on.
    m_move = playerMove;
}

// ---- Intents ----

void Role::SendIntent(int16_t msgType, const MessageBase& msg) {
    const auto& client = NetworkMgr::Instance().client();
    if (client && client->isConnected()) GameFunc::SendMsg(msgType, msg);
}

bool Role::IsFollowingPath() const {
    const AutoFindPath* follower = m_findPath.get();
    return follower && follower->IsMoving();
}

// While a relayed path is followed, every device turns its own copy; only the final stop is sent.
void Role::Move(DIR dir) {
    if (IsFollowingPath()) return Role3D::Move(dir);
    MsgRoleMove msg;
    msg.guid = m_strGuid;
    msg.posWorld = transform().position();
    msg.dierction = dir;
    SendIntent(MsgDefine::RoleMove, msg);
}

void Role::Move(const Vector2& dir) {
    if (IsFollowingPath()) return Role3D::Move(dir);
    MsgPlayerMove msg;
    msg.guid = m_strGuid;
    msg.posWorld = transform().position();
    msg.dierction = dir;
    SendIntent(MsgDefine::PlayerMove, msg);
}

void Role::StopMove() {
    if (IsFollowingPath()) return Role3D::StopMove();
    // A stop has no message of its own; it travels as a RoleMove with DIR::NONE.
    Move(DIR::NONE);
}

// True means that a path was found and handed to SendIntent, not that the role has started to
// walk. That begins in OnMoveTo.
bool Role::MoveTo(const Vector2& posGrid) {
    const AutoFindPath* follower = m_findPath.get();
    if (!follower) return false;
    auto path = follower->GetFindPathResult(posGrid);
    if (!path || path->empty()) return false;
    // Planned once here; every device, this one included, follows the path the host relays.
    MsgFindPath msg;
    msg.guidRole = m_strGuid;
    msg.listNode = std::move(*path);
    SendIntent(MsgDefine::FindPath, msg);
    return true;
}

void Role::FaceToPos(const Vector2& posGrid) {
    MsgFaceToPos msg;
    msg.guidRole = m_strGuid;
    msg.posGrid = posGrid;
    SendIntent(MsgDefine::FaceToPos, msg);
}

// ---- Relayed operations ----

void Role::OnMove(DIR dir) {
    // Naming the base class skips Role's own Move, which would send the relayed move to the host
    // again as a new intent.
    Role3D::Move(dir);
}

void Role::OnMove(const Vector2& dir) {
    Role3D::Move(dir);
}

void Role::OnStopMove() {
    Role3D::StopMove();
}

void Role::OnMoveTo(const std::vector<Point>& listPos) {
    if (AutoFindPath* follower = m_findPath.get()) follower->Move(listPos);
}

void Role::SetPosition(const Vector3& posWorld) {
    if (auto* body = GetComponent<Rigidbody>())
        body->setPosition(posWorld);
    else
        transform().setPosition(posWorld);
}

void Role::OnFaceToPos(const Vector2& posGrid) {
    const Vector3 pos = transform().position();
    Vector3 target = MapUtility::Grid2World(posGrid);
    target.y = pos.y;  // turn about the vertical only
    // A target on the role's own spot gives no direction to look in, so the facing is kept. The
    // limit is on the squared distance: 1e-10 stands for 0.00001 units.
    if ((target - pos).sqrMagnitude() > 1e-10f) transform().LookAt(target);
}

void Role::OnRotate(DIR newDir) {
    // Only a Move4Direction can be turned this way; with another movement component the call does
    // nothing.
    if (auto* move = dynamic_cast<Move4Direction*>(m_move.get())) move->Rotate(newDir);
}

void Role::OnGainItem(MAP_ITEM item) {
    if (m_strGuid == GlobalData::HeroId)
        GameAudio::PlayEffect(item == MAP_ITEM::ITEM_GOLD ? SoundName::Gold : SoundName::ItemPickUp);
    if (item == MAP_ITEM::ITEM_GOLD) return;
    // Duplicates are kept, since CountItem counts them for the shoe bonus. The item must be in the
    // list before UpdateMoveSpeed runs, or the new shoe would not count.
    m_listItem.push_back(item);
    if (item == MAP_ITEM::ITEM_INVINCIBLE_SHORT_TIME) StartInvincible(INVINCIBLE_TYPE::INVINCIBLE);
    if (item == MAP_ITEM::ITEM_SHOE) UpdateMoveSpeed();
}

bool Role::HasItem(MAP_ITEM itemType) const {
    return std::find(m_listItem.begin(), m_listItem.end(), itemType) != m_listItem.end();
}

int Role::CountItem(MAP_ITEM itemType) const {
    return static_cast<int>(std::count(m_listItem.begin(), m_listItem.end(), itemType));
}

// Each kind of pass item adds its own flag, so different kinds combine, while a second item of the
// same kind changes nothing.
int32_t Role::CalcIgnoreFlag() const {
    int32_t flag = 0;
    if (HasItem(MAP_ITEM::ITEM_PASS_WALL)) flag |= AppConst::IGNORE_WALL;
    if (HasItem(MAP_ITEM::ITEM_PASS_STONE)) flag |= AppConst::IGNORE_STONE;
    if (HasItem(MAP_ITEM::ITEM_PASS_BOMB)) flag |= AppConst::IGNORE_BOMB;
    return flag;
}

void Role::UpdateMoveSpeed() {
    // Worked out from the base speed each time, so repeated calls do not add up: with a base of 3
    // and two shoes the result is 3 + 2 * MOVE_SPEED_INCREASE, however often this runs.
    setMoveSpeed(m_fSpeedSelf +
                 AppConst::MOVE_SPEED_INCREASE * static_cast<float>(CountItem(MAP_ITEM::ITEM_SHOE)));
}

bool Role::IsConfigurable() const {
    return !RoleAttributeMgr::IsUnconfigurableRole(m_roleType);
}

void Role::OnRoleData(float nData1, float nData2, float nData3) {
    if (!IsConfigurable()) return;
    // The new value replaces only the base speed; shoes already collected are added again by
    // UpdateMoveSpeed.
    m_fSpeedSelf = nData1;
    UpdateMoveSpeed();
    // Truncated towards zero, so 3.9 gives 3 cells, and a value below 1 turns IsFrontDanger off.
    m_checkDangerDstn = Mathf::TruncToInt(nData2);
    if (ActionBase* behaviour = GetComponent<ActionBase>()) behaviour->OnRoleData(nData1, nData2, nData3);
}

// ---- Invincibility ----

void Role::StartInvincible(INVINCIBLE_TYPE inType) {
    MeshRenderer* renderer = BlinkRenderer(gameObject());
    // A blink already under way has darkened the colour; the one to return to is the stored one.
    if (m_invincibleType == INVINCIBLE_TYPE::NONE) {
        if (renderer) m_oldColor = renderer->material().color;
    } else if (inType == INVINCIBLE_TYPE::NONE && renderer) {
        // Passing NONE ends a blink early. The colour has to be restored here because
        // UpdateInvincible returns at once when the type is NONE.
        renderer->material().color = m_oldColor;
    }
    // A start during a running invincibility replaces its type and restarts its time; the
    // remainder is not added.
    m_invincibleType = inType;
    m_tmInvincible = Time::time();
    m_timeoutInvincible.Start();
    // Update has put itself to sleep while there was no invincibility, so without this the blink
    // would neither show nor end.
    if (inType != INVINCIBLE_TYPE::NONE) Wake(Hook::Update);
}

float Role::InvincibleTimeLeft() const {
    if (m_invincibleType == INVINCIBLE_TYPE::NONE) return 0;
    const double left = InvincibleLimit(m_invincibleType) - (Time::time() - m_tmInvincible);
    // Never negative, even when the time has run out but UpdateInvincible has not yet cleared the
    // type.
    return left > 0 ? static_cast<float>(left) : 0;
}

void Role::UpdateInvincible() {
    if (m_invincibleType == INVINCIBLE_TYPE::NONE) return;
    MeshRenderer* renderer = BlinkRenderer(gameObject());
    if (!renderer) return;
    Material& material = renderer->material();
    const float limit = InvincibleLimit(m_invincibleType);
    if (m_timeoutInvincible.IsTimeOut(limit)) {
        // The last pulse may have left the colour partly darkened, so the stored one is put back.
        material.color = m_oldColor;
        m_invincibleType = INVINCIBLE_TYPE::NONE;
        return;
    }
    // A pulse towards black, at most half way, four times a second.
    const auto b = static_cast<float>(std::fmod(Time::time() - m_tmInvincible, 0.25) * 4.0);
    // Rises and falls within each quarter second: 0.05 s in, b and f are 0.2; at 0.125 s f peaks
    // at 0.5; at 0.2 s b is 0.8 and f is back to 0.2.
    const float f = b <= 0.5f ? b : 1.0f - b;
    material.color = Color::Lerp(m_oldColor, COLOR_INVINCIBLE, f);
}

// ---- Death ----

void Role::OnDead() {
    // Role3D::OnDead clears m_bAlive, so a repeated call stops here and neither plays the sound
    // nor queues a second report.
    if (!m_bAlive) return;
    Role3D::OnDead();
    GameAudio::PlayEffect(m_strGuid == GlobalData::HeroId ? SoundName::HeroDie : SoundName::EnemyDie);
    if (Animator* animator = m_animator.get()) animator->SetBool(PARAM_ALIVE, false);
    if (!NetworkFunc::IsHost()) return;
    DelayInvoke::Instance()->InvokeDelayTime(kDeadAnimMilliseconds,
                                             [self = Ref<Role>(this), guid = m_strGuid] {
                                                 // Both conditions are tested again because the role
                                                 // may be gone, or this device no longer the host,
                                                 // when the delay ends. The guid was copied when the
                                                 // delay was set.
                                                 if (!self || !NetworkFunc::IsHost()) return;
                                                 MsgRoleGuid msg;
                                                 msg.guid = guid;
                                                 SendIntent(MsgDefine::PlayDeadAnimFinish, msg);
                                             });
}

// ---- Queries ----

bool Role::IsFrontDanger() {
    if (m_checkDangerDstn <= 0) return false;
    const RoleMgr& roles = RoleMgr::Instance();
    // Bombs of the role's own team do not count, nor does a bomb whose owner RoleMgr cannot find.
    auto isEnemyBomb = [&](const Vector2& cell) {
        const Bomb* bomb = roles.GetBombByPos(cell);
        if (!bomb) return false;
        const Role* owner = roles.GetRole(bomb->guidOwner());
        return owner && owner->team() != m_team;
    };
    const Vector2 cell = posGrid();
    const DIR dir = dir4();
    // A bomb under the role itself counts only while the role has no direction to leave it by.
    if (dir == DIR::NONE) return isEnemyBomb(cell);
    const MapLayer* map = MapLayer::Instance();
    const int reach = std::min(m_checkDangerDstn, kMaxDangerScan);
    // Starts one cell ahead: a reach of 3 tests cells 1, 2 and 3. Only the map's edge cuts the
    // scan short; blocked cells do not. Without a map the full reach is tested.
    for (int n = 1; n <= reach; ++n) {
        const Vector2 ahead = Direction::GetNearbyPos(cell, dir, n);
        if (map && map->IsOutsideMap(ahead)) break;
        if (isEnemyBomb(ahead)) return true;
    }
    return false;
}

bool Role::IsArrivePos(const Vector2& posGrid) const {
    const Vector3 target = MapUtility::Grid2World(posGrid);
    const Vector3 pos = transform().position();
    // Only the axis of travel is compared. Moving left at x 5.08 towards a centre at x 5.0 counts
    // as arrived, whatever z is. A role without a direction never arrives.
    switch (dir4()) {
        case DIR::LEFT:
        case DIR::RIGHT:
            return std::fabs(target.x - pos.x) <= DSTN_ARRIVE_TARGET;
        case DIR::UP:
        case DIR::DOWN:
            return std::fabs(target.z - pos.z) <= DSTN_ARRIVE_TARGET;
        default:
            return false;
    }
}

bool Role::IsGridBlocked(const Vector2& posGrid) const {
    const MapLayer* map = MapLayer::Instance();
    // Without a map nothing is blocked. BlockIgnoreFlag is virtual, so a subclass can widen what
    // it passes.
    return map && map->IsGridBlocked(posGrid, BlockIgnoreFlag());
}

BG_REGISTER_COMPONENT(Role, Role3D, BG_FIELD(m_checkDangerDstn), BG_FIELD(m_roleType),
                      BG_FIELD(m_canGetMapItem), BG_FIELD(m_maxHp), BG_FIELD(m_team), BG_FIELD(m_touchRadius))

}  // namespace bg
