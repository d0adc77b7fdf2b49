#pragma once
// A role of the match on this device: a player's bomber, an enemy, a bomb, a machine or a maker.
// Move, stop and facing requests become intents sent to the host; the host relays them to every
// device, which applies them through the On... operations. Items, role data, the visible
// invincibility blink and the death report live here too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/findpath/Point.h"
#include "core/TimeOut.h"
#include "engine/anim/Animator.h"
#include "engine/math/Color.h"
#include "engine/net/MessageBase.h"
#include "engine/net/MsgId.h"
#include "map/MapEnums.h"
#include "server/InvincibleType.h"
#include "world/Role3D.h"

namespace bg {

class Role : public Role3D {
    BG_COMPONENT(Role)
public:
    static constexpr std::string_view PARAM_ALIVE = "IsAlive";
    static constexpr float DSTN_ARRIVE_TARGET = 0.1f;
    static constexpr Color COLOR_INVINCIBLE{0, 0, 0, 1};

    ROLE_TYPE roleType() const { return m_roleType; }
    TEAM team() const { return m_team; }
    void setTeam(TEAM team) { m_team = team; }
    bool isPlayer() const { return m_bPlayer; }
    bool IsCanGetMapItem() const { return m_canGetMapItem; }
    void setCanGetMapItem(bool can) { m_canGetMapItem = can; }
    int maxHp() const { return m_maxHp; }
    int curtHp() const { return m_nCurtHp; }
    int checkDangerDstn() const { return m_checkDangerDstn; }
    float speedSelf() const { return m_fSpeedSelf; }
    const std::vector<MAP_ITEM>& listItem() const { return m_listItem; }
    INVINCIBLE_TYPE invincibleType() const { return m_invincibleType; }
    const std::string& moveIntent() const { return m_moveIntent; }
    void setMoveIntent(std::string intent) { m_moveIntent = std::move(intent); }
    Animator* animator() const { return m_animator.get(); }

    // A player's bomber: marked, allowed to pick up items, steered by PlayerMove in place of its
    // movement component (the speed carries over; 1 without one).
    void MakePlayer();

    // Intents to the host (nothing without a client connection); while the path follower is on a
    // path, moves and stops apply to this device's copy at once instead.
    void Move(DIR dir) override;
    void Move(const Vector2& dir) override;
    void StopMove() override;
    // Sends a path planned on this device by its path follower; false when there is no follower or
    // no path.
    bool MoveTo(const Vector2& posGrid) override;
    void FaceToPos(const Vector2& posGrid);

    // Relayed by the host, on every device.
    void OnMove(DIR dir);
    void OnMove(const Vector2& dir);
    void OnStopMove();
    // The path follower walks the cells, if the role has one.
    void OnMoveTo(const std::vector<Point>& listPos);
    // Places the physics body (or the object without one).
    void SetPosition(const Vector3& posWorld);
    void OnFaceToPos(const Vector2& posGrid);
    void OnRotate(DIR newDir) override;
    // ITEM_GOLD is not kept; the invincibility item starts the blink, shoes speed the role up.
    void OnGainItem(MAP_ITEM item);
    bool HasItem(MAP_ITEM itemType) const;
    int CountItem(MAP_ITEM itemType) const;
    void StartInvincible(INVINCIBLE_TYPE inType);
    // Seconds of game time the current invincibility still lasts; 0 when there is none.
    float InvincibleTimeLeft() const;
    // Speed, danger distance and the behaviour's own values, except for the kinds whose attributes
    // are fixed.
    void OnRoleData(float nData1, float nData2, float nData3) override;
    // Stops accepting movement, plays the death and, on the host, reports the end of the death
    // animation 2 s later.
    void OnDead() override;

    // Behaviour queries.
    bool IsFrontDanger() override;
    // Within DSTN_ARRIVE_TARGET of the cell's centre along the direction of travel.
    bool IsArrivePos(const Vector2& posGrid) const override;

    // The blocking rule with this role's pass items.
    bool IsGridBlocked(const Vector2& posGrid) const override;
    Vector3 sizeGO() const override { return m_sizeRole; }
    // How far the model reaches from the role's centre on the ground, where touches are measured;
    // without one from the template, half the collider's width.
    float touchRadius() const;
    int32_t CalcIgnoreFlag() const;
    // m_fSpeedSelf plus MOVE_SPEED_INCREASE per shoe, onto the movement component.
    void UpdateMoveSpeed();

protected:
    void Awake() override;
    // The invincibility blink; it sleeps while there is none. A kind with frame work of its own
    // calls BlinkFrame from its Update instead, so that its Update never sleeps.
    void Update() override;
    void BlinkFrame();

    // What this kind may pass besides its items.
    virtual int32_t BlockIgnoreFlag() const { return CalcIgnoreFlag(); }
    // To the host through this device's client; dropped without a connected client.
    static void SendIntent(int16_t msgType, const MessageBase& msg);
    template <typename ToHost, typename ToClient, typename M>
    static void SendIntent(MsgId<ToHost, ToClient> id, const M& msg) {
        CheckMsgRecord<MsgColumn<ToHost>, M>();
        SendIntent(id.value, msg);
    }
    bool IsFollowingPath() const;
    // Whether the role data applies to this kind at all.
    bool IsConfigurable() const;

    // What the host and the role's own components read every frame first, next to the base's
    // members, so that a frame with many roles reads fewer of each role's cache lines.
    int m_checkDangerDstn = 0;
    ROLE_TYPE m_roleType = ROLE_TYPE::NONE;
    bool m_canGetMapItem = false;
    bool m_bPlayer = false;
    int m_maxHp = 1;
    TEAM m_team = TEAM::NEUTRAL;
    INVINCIBLE_TYPE m_invincibleType = INVINCIBLE_TYPE::NONE;
    int m_nCurtHp = 1;
    Vector3 m_sizeRole{0, 0, 0};
    float m_touchRadius = 0;
    std::vector<MAP_ITEM> m_listItem;
    float m_fSpeedSelf = 0;
    Ref<Animator> m_animator;
    TimeOut m_timeoutInvincible;
    double m_tmInvincible = 0;
    Color m_oldColor = Color::white;
    std::string m_moveIntent;

private:
    void UpdateInvincible();
};

}  // namespace bg
