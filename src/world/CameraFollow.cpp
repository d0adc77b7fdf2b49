#include "world/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

namespace bg {

CameraFollow* CameraFollow::OfMainCamera() {
    Camera* camera = Camera::main();
    if (!camera) {
        SceneObject* go = SceneObject::Create("Main Camera");
        go->setTag("MainCamera");
        camera = go->AddComponent<Camera>();
    }
    return camera->gameObject().GetOrAddComponent<CameraFollow>();
}

void CameraFollow::SetTarget(Transform* target) {
    m_target = target ? &target->gameObject() : nullptr;
}

void CameraFollow::SetTargetPos(const Vector3& pos) {
    m_targetPos = pos;
    UpdateCameraPos(false);
}

void CameraFollow::SetFollowInfo(float lookDownAngle, float targetDstn) {
    m_lookDownAngle = lookDownAngle;
    m_targetDstn = targetDstn;
}

void CameraFollow::SetFollowAngle(float lookDownAngle, bool bUpdatePos) {
    m_lookDownAngle = lookDownAngle;
    if (bUpdatePos) UpdateCameraPos(true);
}

void CameraFollow::SetFollowDstn(float targetDstn, bool bUpdatePos) {
    m_targetDstn = targetDstn;
    if (bUpdatePos) UpdateCameraPos(true);
}

void CameraFollow::UpdateCameraPos(bool bForceUpdatePos) {
    const Vector3 focus = m_target ? m_target->transform().position() : m_targetPos;
    const float a = m_lookDownAngle * Mathf::Deg2Rad;
    const Vector3 back(0, std::sin(a), -std::cos(a));  // back and up from the focus
    const Vector3 wanted = focus + m_offset + back * m_targetDstn;
    Transform& t = transform();
    const Vector3 delta = wanted - t.position();
    const float dist = delta.magnitude();
    const float dt = Time::fixedDeltaTime();
    const float minStep = m_minMoveSpeed * dt;
    const Quaternion look = Quaternion::LookRotation(-back, Vector3::up);
    if (m_flickerMove || bForceUpdatePos || dist <= minStep || dist <= m_curtMoveDelta) {
        t.setPosition(wanted);
        t.setRotation(look);
        m_curtMoveSpeed = 0;
        m_curtMoveDelta = 0;
        return;
    }
    if (m_curtMoveSpeed == 0) m_curtMoveSpeed = std::max(dist / m_maxMoveTime, m_minMoveSpeed);
    const Vector3 step = delta.normalized() * (m_curtMoveSpeed * dt);
    if (m_curtMoveDelta == 0) m_curtMoveDelta = step.magnitude();
    t.setPosition(t.position() + step);
    t.setRotation(look);
}

BG_REGISTER_COMPONENT(CameraFollow, Component, BG_FIELD(m_targetPos), BG_FIELD(m_lookDownAngle),
                      BG_FIELD(m_targetDstn), BG_FIELD(m_minMoveSpeed), BG_FIELD(m_maxMoveTime),
                      BG_FIELD(m_offset), BG_FIELD(m_flickerMove))

}  // namespace bg
