#pragma once
// A role drawn as a flat sprite: it walks with Move4Direction2D in the x-y plane and shows a walk
// animation per direction, and the still sprite of its facing when it stops.
#include <string>

#include "engine/math/Vector3.h"
#include "move/Direction.h"
#include "move/Move4Direction2D.h"
#include "world/Actor2D.h"

namespace bg {

class Role2D : public Actor2D {
    BG_COMPONENT(Role2D)
public:
    const std::string& guid() const { return m_strGuid; }
    void setGuid(std::string guid) { m_strGuid = std::move(guid); }
    bool isAlive() const { return m_bAlive; }

    // Only while alive and with a mover.
    void Move(DIR direction);
    void StopMove();
    // Shows the still sprite of the direction towards posWorld.
    void FaceTo(const Vector3& posWorld);
    // Stops and plays the death animation.
    void OnDead();

protected:
    void Awake() override;

private:
    const std::string& StaticAnimOf(DIR dir) const;

    AnimFrame m_moveUpAnim;
    AnimFrame m_moveDownAnim;
    AnimFrame m_moveLeftAnim;
    AnimFrame m_moveRightAnim;
    AnimFrame m_deadAnim;
    std::string m_staticAnimUp = "up";
    std::string m_staticAnimLeft = "left";
    std::string m_staticAnimRight = "right";
    Ref<Move4Direction2D> m_move;
    std::string m_strGuid;
    bool m_bAlive = true;
};

}  // namespace bg
