#include "world/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

namespace bg {
namespace {

// The dialogs' canvas, whose units the covered heights are given in: it scales by the smaller of the
// screen's ratios to this size.
constexpr float kCanvasWidth = 1920;
constexpr float kCanvasHeight = 1080;
// The border's cell and one cell of what lies beyond it.
constexpr float kArenaMargin = 2;
// How far inside the free band the followed point stays when the arena pushes the view: below it and
// to the sides the model's own reach on the ground; above it the room for the model's height and the
// pop of its death.
constexpr float kKeepInside = 0.5f;
constexpr float kRoomAbove = 1.7f;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct View {
    Vector3 forward;
    Vector3 up;
    float tanHalfV;
    float tanHalfH;
    float height;  // of the camera above the ground
    float farClip;
};

// Where a screen point, in -1..1 across and up, meets the level `above` the ground (x, z from the
// camera); none at or above the horizon or past the far plane.
std::optional<Vector2> GroundOffset(const View& v, float nx, float ny, float above = 0) {
    const Vector3 dir = v.forward + v.up * (ny * v.tanHalfV) + Vector3(nx * v.tanHalfH, 0, 0);
    if (dir.y > -1e-4f || v.height <= above) return std::nullopt;
    const float t = (v.height - above) / -dir.y;
    if (t * dir.magnitude() > v.farClip) return std::nullopt;
    return Vector2(dir.x * t, dir.z * t);
}

// The range's value nearest to `value`, or its middle when it is empty.
float ClampOrCentre(float value, float lo, float hi) {
    if (lo > hi) return (lo + hi) / 2;
    return std::clamp(value, lo, hi);
}

}  // namespace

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

void CameraFollow::SetFraming(float coverBottom, float coverTop) {
    m_coverBottom = std::max(coverBottom, 0.0f);
    m_coverTop = std::max(coverTop, 0.0f);
}

void CameraFollow::SetArena(const Vector2& mapSize) {
    m_arenaSize = mapSize;
}

Vector2 CameraFollow::FreeBand() const {
    const Camera* camera = GetComponent<Camera>();
    if (!camera) return {0, 0};
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    const float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    const Vector2 band(m_coverBottom * scale, h - m_coverTop * scale);
    // On a screen too small for its controls the whole height is framed.
    return band.y - band.x < h / 5 ? Vector2(0, h) : band;
}

Vector3 CameraFollow::WantedPosition(const Vector3& focus) const {
    const float a = m_lookDownAngle * Mathf::Deg2Rad;
    const Vector3 back(0, std::sin(a), -std::cos(a));  // back and up from the focus
    Vector3 wanted = focus + m_offset + back * m_targetDstn;
    const Camera* camera = GetComponent<Camera>();
    if (!camera || camera->pixelHeight() <= 0) return wanted;

    const float h = static_cast<float>(camera->pixelHeight());
    const Vector2 band = FreeBand();
    const float bandBottom = band.x / h * 2 - 1;
    const float bandTop = band.y / h * 2 - 1;
    const float bandMiddle = (bandBottom + bandTop) / 2;
    const float tanHalfV = std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    // Stepping back along the ground by s raises the focus on screen to tan = s sin a / (d + s cos a).
    const float t = bandMiddle * tanHalfV;
    const float lean = std::sin(a) - t * std::cos(a);
    if (lean > 0.05f) wanted.z -= t * m_targetDstn / lean;
    if (m_arenaSize.x <= 0 || m_arenaSize.y <= 0) return wanted;

    const View v{-back,    Vector3(0, std::cos(a), std::sin(a)),
                 tanHalfV, tanHalfV * camera->aspect(),
                 wanted.y, camera->farClipPlane()};
    // Along: the screen's bottom edge and the free band's top edge within a cell past the border, the
    // focus kept inside the band (under the bottom controls more may show).
    const auto screenBottom = GroundOffset(v, 0, -1);
    const auto freeBottom = GroundOffset(v, 0, bandBottom);
    const auto freeTop = GroundOffset(v, 0, bandTop);
    wanted.z = ClampOrCentre(wanted.z, screenBottom ? -kArenaMargin - screenBottom->y : -kInf,
                             freeTop ? m_arenaSize.y + kArenaMargin - freeTop->y : kInf);
    const auto roomTop = GroundOffset(v, 0, bandTop, kRoomAbove);
    const float keepLo = roomTop ? focus.z - roomTop->y : -kInf;
    const float keepHi = freeBottom ? focus.z - freeBottom->y - kKeepInside : kInf;
    if (keepLo <= keepHi) wanted.z = std::clamp(wanted.z, keepLo, keepHi);

    // Across: the framed row within a cell past the border, the focus kept inside its own row.
    const auto left = GroundOffset(v, -1, bandMiddle);
    const auto right = GroundOffset(v, 1, bandMiddle);
    if (left && right)
        wanted.x = ClampOrCentre(wanted.x, -kArenaMargin - left->x, m_arenaSize.x + kArenaMargin - right->x);
    const Vector3 rel = focus - wanted;
    const float depth = Vector3::Dot(rel, v.forward);
    if (depth <= 0) return wanted;
    const float focusRow = Vector3::Dot(rel, v.up) / depth / tanHalfV;
    const auto focusLeft = GroundOffset(v, -1, focusRow);
    const auto focusRight = GroundOffset(v, 1, focusRow);
    if (!focusLeft || !focusRight) return wanted;
    const float keepLeft = focus.x - focusRight->x + kKeepInside;
    const float keepRight = focus.x - focusLeft->x - kKeepInside;
    if (keepLeft <= keepRight) wanted.x = std::clamp(wanted.x, keepLeft, keepRight);
    return wanted;
}

void CameraFollow::UpdateCameraPos(bool bForceUpdatePos) {
    const Vector3 focus = m_target ? m_target->transform().position() : m_targetPos;
    const float a = m_lookDownAngle * Mathf::Deg2Rad;
    const Vector3 back(0, std::sin(a), -std::cos(a));
    const Vector3 wanted = WantedPosition(focus);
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
