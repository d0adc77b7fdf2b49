#pragma once
// Keeps a camera at a fixed angle and distance behind a followed object or point, catching up with
// sudden jumps at a speed chosen when the jump is seen.
#include "engine/ComponentRegistry.h"
#include "engine/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

class Camera;

class CameraFollow : public Component {
    BG_COMPONENT(CameraFollow)
public:
    // The main camera's follower; the camera (tagged "MainCamera") and the follower are made when
    // missing.
    static CameraFollow* OfMainCamera();

    // None stops following an object; the camera then follows m_targetPos.
    void SetTarget(Transform* target);
    // Stores the point and moves towards it at once (an update).
    void SetTargetPos(const Vector3& pos);
    void SetFollowInfo(float lookDownAngle, float targetDstn);
    void SetFollowAngle(float lookDownAngle, bool bUpdatePos);
    void SetFollowDstn(float targetDstn, bool bUpdatePos);
    // Controls cover `bottom` and `top` of the screen's height, in units of a 1080-high canvas; the
    // followed point is shown in the middle of what they leave free.
    void SetFraming(float coverBottom, float coverTop);
    // The view keeps over a map of this many cells and its one-cell border: a cell past it at most,
    // wherever the map is large enough for that.
    void SetArena(const Vector2& mapSize);
    bool flickerMove() const { return m_flickerMove; }
    void setFlickerMove(bool flicker) { m_flickerMove = flicker; }

    // One step of following; with bForceUpdatePos the camera jumps to its place.
    void UpdateCameraPos(bool bForceUpdatePos);

    float lookDownAngle() const { return m_lookDownAngle; }
    float targetDstn() const { return m_targetDstn; }
    float curtMoveSpeed() const { return m_curtMoveSpeed; }
    float curtMoveDelta() const { return m_curtMoveDelta; }
    const Vector3& targetPos() const { return m_targetPos; }
    void setOffset(const Vector3& offset) { m_offset = offset; }
    // Where an update puts the camera for a followed point.
    Vector3 WantedPosition(const Vector3& focus) const;
    // The screen heights (pixels from the bottom) between which no control covers the view.
    Vector2 FreeBand() const;

protected:
    void Start() override { UpdateCameraPos(false); }
    void FixedUpdate() override { UpdateCameraPos(false); }

private:
    Ref<SceneObject> m_target;
    Vector3 m_targetPos{0, 0, 0};
    float m_lookDownAngle = 60;
    float m_targetDstn = 10;
    float m_minMoveSpeed = 15;
    float m_maxMoveTime = 0.5f;
    Vector3 m_offset{0, 0, 0};
    float m_curtMoveSpeed = 0;
    float m_curtMoveDelta = 0;
    bool m_flickerMove = false;
    float m_coverBottom = 0;
    float m_coverTop = 0;
    Vector2 m_arenaSize{0, 0};  // none when zero
};

}  // namespace bg
