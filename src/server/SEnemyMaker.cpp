/*
 * Turns a hit on a maker into a new enemy or item on the cell it faces. Process asks TakeHit
 * whether fire counts this frame, FrontCell finds a free cell, and AnnounceEnemy sends the
 * messages that bring the enemy to life. SMakerBomber only chooses the kind of enemy from its own
 * role type, while SRandomMaker has its own Process that draws between an item and an enemy.
 * SetTarget has to run before Process, since without a client role nothing is made.
 */
#include "server/SEnemyMaker.h"

#include <array>

#include "core/DelayInvoke.h"
#include "engine/Guid.h"
#include "engine/Random.h"
#include "engine/math/Mathf.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// What the random maker may bring, each as likely as the others.
constexpr std::array kRandomEnemies{
    ROLE_TYPE::Balloon,
    ROLE_TYPE::Tiger,
    ROLE_TYPE::Leopard,
    ROLE_TYPE::Ghost,
    ROLE_TYPE::Coin,
    ROLE_TYPE::Bomber_Normal,
    ROLE_TYPE::Bomber_Explode,
    ROLE_TYPE::Bomber_Target,
    ROLE_TYPE::Bomber_Throw1,
    ROLE_TYPE::Bomber_Throw3,
    ROLE_TYPE::Bomber_Sudden,
    ROLE_TYPE::Bomber_Normal2,
    ROLE_TYPE::Bomber_Explode2,
    ROLE_TYPE::Bomber_Target5,
    ROLE_TYPE::Bomber_Throw1X,
    ROLE_TYPE::Bomber_Throw3X,
    ROLE_TYPE::Bomber_Sly,
    ROLE_TYPE::Invisible_Balloon,
    ROLE_TYPE::Invisible_Tiger,
    ROLE_TYPE::Invisible_Leopard,
    ROLE_TYPE::Invisible_BomberNormal,
    ROLE_TYPE::Invisible_BomberTarget,
    ROLE_TYPE::Invisible_BomberThrow1,
};

// Zero or less never hits and 100 or more hits without a draw. In between, 10 hits when the draw
// from 1 to 100 is 10 or lower.
bool PercentHits(int32_t percent) {
    return percent >= 100 || (percent > 0 && percent >= Random::Int(1, 100));
}

}  // namespace

void SEnemyMaker::InitAttribute(const RoleData* roleData) {
    if (roleData) m_enemyDirection = RoleDataDir(roleData->data1);
}

// Replaces the die-then-attack sequence of SRole::Process, so neither of those steps runs for a
// maker.
void SEnemyMaker::Process() {
    if (TakeHit()) MakeEnemy(m_enemyType);
}

bool SEnemyMaker::TakeHit() {
    // The client role is tested first because IsAttacked answers true when it is gone, which would
    // count as a hit here. The cooldown starts with the hit, even if the front cell then proves
    // blocked and nothing is made.
    if (!m_clientRole || !m_cdBeAttack.IsTimeOut(CD_BE_ATTACK) || !IsAttacked()) return false;
    m_cdBeAttack.Start();
    return true;
}

std::optional<Vector2> SEnemyMaker::FrontCell() const {
    Role* role = m_clientRole.get();
    MapLayer* map = MapLayer::Instance();
    if (!role || !map) return std::nullopt;
    // A maker that faces nowhere uses its own cell; SRandomMaker gives up before it gets here.
    const Vector2 cell = m_enemyDirection == DIR::NONE
                             ? role->posGrid()
                             : Direction::GetNearbyPos(role->posGrid(), m_enemyDirection, 1);
    if (map->HasBlockItem(cell) || map->GetHideItem(cell)) return std::nullopt;
    return cell;
}

void SEnemyMaker::MakeEnemy(ROLE_TYPE enemyType) {
    if (enemyType == ROLE_TYPE::NONE || !m_clientRole) return;
    if (auto cell = FrontCell()) AnnounceEnemy(enemyType, *cell);
}

void SEnemyMaker::AnnounceEnemy(ROLE_TYPE enemyType, const Vector2& posGrid) {
    SPlayerInfo host;
    // Looked up before anything is sent, so that a missing host player leaves no half-announced
    // enemy behind.
    if (!SPlayerInfoMgr::Instance().GetPlayerInfo(SPlayerInfoMgr::Instance().hostPlayerId, host)) return;
    NetServer& server = NetworkMgr::Instance().server();
    MsgCreateEnemy create;
    create.guid = NewGuid();
    create.roleType = enemyType;
    create.posGrid = posGrid;
    server.SendToAll(MsgDefine::CreateEnemy, create);
    // The attributes travel in a second message under the same identifier, after the one that
    // creates the role. A kind without defaults still gets that message, with its fields as they
    // were initialised.
    const std::optional<RoleData> attr = defaultRoleData ? defaultRoleData(enemyType) : std::nullopt;
    MsgRoleData data;
    data.guidRole = create.guid;
    if (attr) {
        data.nData1 = attr->data1;
        data.nData2 = attr->data2;
        data.nData3 = attr->data3;
    }
    server.SendToAll(MsgDefine::RoleData, data);
    MsgRoleGuid behaviour;
    behaviour.guid = create.guid;
    server.SendToClient(host.connectionId, MsgDefine::StartRoleBehaviour, behaviour);
    // The identifier is captured by value because the message is gone by the next frame. The
    // server may be gone by then too, hence the HasInstance test.
    DelayInvoke::Instance()->InvokeNextFrame([guid = create.guid] {
        if (GameServer::HasInstance()) GameServer::Instance()->GenerateServerRole(guid, nullptr);
    });
}

void SMakerBomber::SetTarget(Role* role) {
    // The base call must come first: it stores the role type that the switch reads.
    SEnemyMaker::SetTarget(role);
    switch (m_roleType) {
        case ROLE_TYPE::Maker_BomberExplode:
            m_enemyType = ROLE_TYPE::Bomber_Explode;
            break;
        case ROLE_TYPE::Maker_BomberTarget:
            m_enemyType = ROLE_TYPE::Bomber_Target;
            break;
        case ROLE_TYPE::Maker_BomberThrow1:
            m_enemyType = ROLE_TYPE::Bomber_Throw1;
            break;
        case ROLE_TYPE::Maker_BomberThrow3:
            m_enemyType = ROLE_TYPE::Bomber_Throw3;
            break;
        case ROLE_TYPE::Maker_BomberSudden:
            m_enemyType = ROLE_TYPE::Bomber_Sudden;
            break;
        default:
            m_enemyType = ROLE_TYPE::Bomber_Normal;
            break;
    }
}

void SRandomMaker::InitAttribute(const RoleData* roleData) {
    if (!roleData) return;
    m_enemyDirection = RoleDataDir(roleData->data1);
    // The chance of an item in percent, its fraction dropped: 12.9 becomes 12. Without data the
    // chance stays at 10 and the direction at NONE, so that maker brings nothing.
    m_nProbabilityItem = Mathf::TruncToInt(roleData->data2);
}

void SRandomMaker::Process() {
    // TakeHit runs before the direction test, so a maker that faces nowhere still starts its
    // cooldown.
    if (!TakeHit() || m_enemyDirection == DIR::NONE) return;
    auto cell = FrontCell();
    if (!cell) return;
    if (PercentHits(m_nProbabilityItem)) {
        MsgMapItemInfo item;
        item.posGrid = *cell;
        // Draws by number from ITEM_BOMB to ITEM_ADD_TIME, so whatever the enumeration holds
        // between these two can appear, and each number in between must be a real item.
        item.itemType = static_cast<MAP_ITEM>(
            Random::Int(static_cast<int>(MAP_ITEM::ITEM_BOMB), static_cast<int>(MAP_ITEM::ITEM_ADD_TIME)));
        NetworkMgr::Instance().server().SendToAll(MsgDefine::CreateItem, item);
        return;
    }
    // The upper bound is itself a possible draw, hence the - 1: 23 kinds give the indices 0 to 22.
    AnnounceEnemy(kRandomEnemies[Random::Int(0, static_cast<int>(kRandomEnemies.size()) - 1)], *cell);
}

}  // namespace bg
