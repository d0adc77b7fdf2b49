/*
 * Turns the wish to lay a bomb into a message, and a relayed message into a bomb. SetBomb asks
 * CanSetBomb and sends the intent; OnSetBomb asks again, since the bomber's state may have changed
 * on the way, and MakeBomb builds, registers and records the bomb. The size of m_dictBomb counts
 * against the bomber's limit, and m_timeoutSetBomb spaces the lays.
 */
#include "world/BomberMan.h"

#include <algorithm>

#include "core/GoFunc.h"
#include "engine/Guid.h"
#include "engine/Resources.h"
#include "engine/math/Mathf.h"
#include "move/MapUtility.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "server/AttackMgr.h"
#include "world/Bomb_Fly.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"

namespace bg {

namespace {

constexpr float kMinLayInterval = 0.1f;
// No map is wider; a longer blast from role data only risks overflowing once items add to it.
constexpr int kMaxBombLen = 4096;

bool TakesBombLenFromRoleData(ROLE_TYPE roleType) {
    return roleType == ROLE_TYPE::Bomber_Normal3 || roleType == ROLE_TYPE::Bomber_Explode3 ||
           roleType == ROLE_TYPE::Bomber_Sly;
}

}  // namespace

void BomberMan::Awake() {
    Role::Awake();
    m_nCurtHp = m_maxHp;
}

void BomberMan::OnRoleData(float nData1, float nData2, float nData3) {
    if (!IsConfigurable()) return;
    Role::OnRoleData(nData1, nData2, nData3);
    // Role data of 3.9 gives a length of 3 and -1 gives 0; items are added later, in GetBombLen.
    if (TakesBombLenFromRoleData(m_roleType))
        m_bombLenSelf = std::clamp(Mathf::TruncToInt(nData3), 0, kMaxBombLen);
}

int BomberMan::GetBombNum() const {
    return m_bombNumSelf + CountItem(MAP_ITEM::ITEM_BOMB);
}

int BomberMan::GetBombLen() const {
    return m_bombLenSelf + CountItem(MAP_ITEM::ITEM_BOMB_LEN);
}

int BomberMan::GetLeftBombNum() {
    for (auto it = m_dictBomb.begin(); it != m_dictBomb.end();)
        it = it->second ? std::next(it) : m_dictBomb.erase(it);
    // One bomb of its own plus two items, with two bombs lying, leaves 1. The result is negative
    // when more bombs lie than the limit now allows.
    return GetBombNum() - static_cast<int>(m_dictBomb.size());
}

bool BomberMan::CanSetBomb() {
    // A bomber in its death animation lays nothing.
    if (!m_bAlive) return false;
    if (!m_timeoutSetBomb.IsTimeOut(kMinLayInterval)) return false;
    // The check above holds for computer-steered bombers too, so an m_cdTime below 0.1 s does not
    // make them faster.
    if (!m_bPlayer && !m_timeoutSetBomb.IsTimeOut(m_cdTime)) return false;
    if (AttackMgr::IsExistExplode(posGrid(), m_strGuid)) return false;
    return GetLeftBombNum() > 0;
}

void BomberMan::SetBomb() {
    if (!CanSetBomb()) return;
    MsgSetBomb msg;
    msg.guidOwner = m_strGuid;
    msg.posGrid = posGrid();
    msg.guidBomb = NewGuid();
    SendIntent(MsgDefine::SetBomb, msg);
}

void BomberMan::OnSetBomb(const std::string& guidBomb, const Vector2& posGrid) {
    const auto tmpl = LoadTemplate(m_templateBomb);
    if (!tmpl || !CanSetBomb()) return;
    MakeBomb<Bomb>(*tmpl, guidBomb, MapUtility::Grid2World(posGrid));
}

Bomb_Fly* BomberMan::CreateFlyBomb(const Template& tmpl, const std::string& guidBomb, const Vector2& posGrid,
                                   float flyTime) {
    // The parameter posGrid is the target and hides the method of that name, hence this-> for the
    // bomber's own cell.
    const Vector3 from = MapUtility::Grid2World(this->posGrid());
    auto* bomb = MakeBomb<Bomb_Fly>(tmpl, guidBomb, from);
    if (bomb) bomb->StartFly(from, MapUtility::Grid2World(posGrid), flyTime);
    return bomb;
}

template <typename T>
T* BomberMan::MakeBomb(const Template& tmpl, const std::string& guidBomb, const Vector3& posWorld) {
    // A relayed identifier that is empty or already names a role would corrupt the registry.
    RoleMgr& roles = RoleMgr::Instance();
    if (guidBomb.empty() || roles.GetRole(guidBomb)) return nullptr;
    SceneObject* parent = GlobalData::BombParent.get();
    T* bomb = GoFunc::LoadSceneObject<T>(tmpl, parent ? &parent->transform() : nullptr, false);
    if (!bomb) return nullptr;
    // Started only once the bomb exists, so that a refused identifier or a failed load costs the
    // bomber no waiting time.
    m_timeoutSetBomb.Start();
    bomb->setGuid(guidBomb);
    bomb->SetPosition(posWorld);
    bomb->Init(m_strGuid, GetBombLen(), onDestroyMapItem);
    roles.AddRole(bomb);
    m_dictBomb.insert_or_assign(guidBomb, Ref<Bomb>(bomb));
    return bomb;
}

std::shared_ptr<const Template> BomberMan::LoadTemplate(const std::string& path) {
    return path.empty() ? nullptr : Resources::LoadTemplate(path);
}

BG_REGISTER_COMPONENT(BomberMan, Role, BG_FIELD(m_templateBomb), BG_FIELD(m_bombNumSelf),
                      BG_FIELD(m_bombLenSelf), BG_FIELD(m_cdTime))

}  // namespace bg
