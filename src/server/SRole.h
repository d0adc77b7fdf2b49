#pragma once
// The host's view of one role of the match: it decides when the role is hit and dies, and what
// bombs do on their own. It has no position of its own and reads the host's client copy of the
// role (same identifier) whenever it needs one; that copy reads as none once destroyed.
#include <string>
#include <vector>

#include "core/TimeOut.h"
#include "engine/Object.h"
#include "engine/Slab.h"
#include "engine/math/Mathf.h"
#include "map/MapEnums.h"
#include "map/RoleData.h"
#include "move/Direction.h"
#include "server/AttackMgr.h"
#include "server/InvincibleType.h"
#include "world/Bomb.h"
#include "world/Bomb_Fly.h"
#include "world/Role.h"

namespace bg {

// A direction in role data; anything else than a main direction faces nowhere.
inline DIR RoleDataDir(float data) {
    const int value = Mathf::TruncToInt(data);
    return value >= static_cast<int>(DIR::UP) && value <= static_cast<int>(DIR::LEFT)
               ? static_cast<DIR>(value)
               : DIR::NONE;
}

class SRole {
public:
    static constexpr float CD_BE_ATTACK = 0.7f;  // least seconds between two hits

    virtual ~SRole() = default;
    // The host walks every record each frame: they lie together in the engine's slabs.
    static void* operator new(size_t size) { return SlabAllocate(size); }
    static void operator delete(void* p, size_t size) noexcept { SlabFree(p, size); }

    virtual void InitAttribute(const RoleData* roleData);
    virtual void SetTarget(Role* role);
    virtual void Process();
    virtual void ProcessDie();
    virtual void ProcessAttack() {}
    virtual bool IsAttacked();

    void StartBornInvincible() { StartInvincible(INVINCIBLE_TYPE::INVINCIBLE_BORN); }
    // ITEM_GOLD is not kept; the invincibility item (re)starts the long invincibility.
    void AddItem(MAP_ITEM itemType);
    bool HasItem(MAP_ITEM itemType) const;
    std::vector<MAP_ITEM>& GetAllItem() { return m_listItem; }
    const std::vector<MAP_ITEM>& GetAllItem() const { return m_listItem; }
    Role* GetClientRole() const { return m_clientRole.get(); }
    // Where the client role is or was, without asking whether it still is: only to prefetch.
    const Role* clientAddress() const { return m_clientRole.address(); }
    // Whether ENDLESS brings it back: enemies do, players and the bomb family do not.
    bool CanContinualBorn() const;

    const std::string& guid() const { return m_guid; }
    TEAM team() const { return m_team; }
    bool isPlayer() const { return m_bPlayer; }
    ROLE_TYPE roleType() const { return m_roleType; }
    const std::string& guidAttacker() const { return m_guidAttacker; }
    bool isAlive() const { return m_bAlive; }
    bool IsCanGetMapItem() const { return m_canGetMapItem; }
    int curtHp() const { return m_nCurtHp; }
    INVINCIBLE_TYPE invincibleType() const { return m_invincibleType; }

protected:
    void StartInvincible(INVINCIBLE_TYPE type);
    // Cleared, with RoleDie to every device while the client object exists.
    void SendDieMsg();
    // Dead without a message once the client object is gone; true then.
    bool DieWithoutClient();
    // The player rule's parts: false while an invincibility lasts (ending it, and using up the
    // item, once over); fire on its cell, friendly fire included unless the item protects it.
    bool IsInvincibleOver();
    bool IsHitByFireAsPlayer();
    bool IsTouchedByBalloon();

    std::string m_guid;
    TEAM m_team = TEAM::NONE;
    Ref<Role> m_clientRole;
    ROLE_TYPE m_roleType = ROLE_TYPE::NONE;
    bool m_canGetMapItem = false;
    int m_maxHp = 1;
    int m_nCurtHp = 1;
    TimeOut m_cdBeAttack;
    bool m_bAlive = true;
    bool m_bPlayer = false;
    std::string m_guidAttacker;
    std::vector<MAP_ITEM> m_listItem;
    TimeOut m_timeoutInvincible;
    INVINCIBLE_TYPE m_invincibleType = INVINCIBLE_TYPE::NONE;
};

class SPlayer : public SRole {
public:
    bool IsAttacked() override;
};

class SBalloon : public SRole {
public:
    bool IsAttacked() override;
    void ProcessAttack() override;

private:
    AttackMgr::BalloonHandle m_touchEntry;
};

// A player steering a balloon: hurt by fire like a player, hurting others by touch.
class SBalloonPlayer : public SBalloon {
public:
    bool IsAttacked() override;
};

class SBomb : public SRole {
public:
    void InitAttribute(const RoleData* roleData) override;
    void SetTarget(Role* role) override;
    void ProcessDie() override;

protected:
    float m_countDownTime = Bomb::COUNT_DOWN_TIME;
    TimeOut m_timeOut;
};

// Thrown bombs fly before they count.
class SBombFly : public SBomb {
public:
    SBombFly() { m_countDownTime = Bomb_Fly::COUNT_DOWN_TIME; }
};

class SBombBMB : public SRole {
public:
    void ProcessDie() override { SendDieMsg(); }
};

}  // namespace bg
