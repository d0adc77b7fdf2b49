#pragma once
// The scene behaviour of every role of the 3D world: its identity, its life and its movement
// component, with the interfaces that movement, path following and the map view ask of a role.
// Everything here acts on this device's copy at once; Role turns moves into intents for the host.
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "move/AbstractMove.h"
#include "move/IBlockMap.h"
#include "move/IMove4Direction.h"
#include "move/IObject.h"
#include "move/IRole.h"

namespace bg {

class AutoFindPath;

class Role3D : public Component, public IRole, public IObject, public IMove4Direction, public IBlockMap {
    BG_COMPONENT(Role3D)
public:
    const std::string& guid() const { return m_strGuid; }
    void setGuid(std::string guid) { m_strGuid = std::move(guid); }
    AbstractMove* move() const { return m_move.get(); }
    // The path follower of computer-steered kinds; none on the others.
    AutoFindPath* findPath() const { return m_findPath.get(); }

    // Those of the movement component; without one: not moving, no direction, blocked, speed 0.
    bool isMoving() const override;
    virtual DIR dir4() const;
    bool isAlive() const override { return m_bAlive; }
    float moveSpeed() const override;
    void setMoveSpeed(float speed) override;
    Vector2 direction() const override;
    bool isBlocked() const override;
    // The component moves at once, only while the role lives.
    void Move(DIR dir) override;
    void Move(const Vector2& dir) override;
    void StopMove() override;
    virtual bool MoveTo(const Vector2& posGrid) = 0;
    virtual bool IsFrontDanger() = 0;
    virtual bool IsArrivePos(const Vector2& posGrid) const = 0;
    // The cell of the object's position, without clamping to a map.
    Vector2 posGrid() const override;
    // Obstacles on their cell (machines, makers), and roles that fire never kills.
    virtual bool isBlockObject() const { return false; }
    virtual bool isDeathless() const { return false; }
    virtual void OnRoleData(float nData1, float nData2, float nData3) = 0;
    virtual void OnRotate(DIR newDir) = 0;
    virtual void OnDead() { m_bAlive = false; }
    // IsGridBlocked of the position's cell.
    bool IsPosBlocked(const Vector3& posWorld) const override;

protected:
    // Takes the movement component and the path follower of its object.
    void Awake() override;

    Ref<AbstractMove> m_move;
    Ref<AutoFindPath> m_findPath;
    std::string m_strGuid;
    bool m_bAlive = true;
};

}  // namespace bg
