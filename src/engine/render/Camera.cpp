/*
 * Derives view and projection matrices from an object's position and rotation, and converts points
 * between world and screen. OnEnable and OnDisable keep one shared list of cameras, which main and
 * allCameras read. The pixel size is asked for at each call, so results follow a resized window or
 * a new target texture.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/platform/Window.h"

namespace bg {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject().tag() == "MainCamera") return c;
    return nullptr;
}

// This is the live list, so enabling or disabling a camera while looping over it invalidates the
// loop.
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

// A text other than "Depth" or "Nothing" counts as SolidColor.
Camera::ClearFlags Camera::clearFlags() const {
    if (m_clearFlags == "Depth") return ClearFlags::Depth;
    if (m_clearFlags == "Nothing") return ClearFlags::Nothing;
    return ClearFlags::SolidColor;
}

void Camera::setClearFlags(ClearFlags flags) {
    m_clearFlags = flags == ClearFlags::Depth     ? "Depth"
                   : flags == ClearFlags::Nothing ? "Nothing"
                                                  : "SolidColor";
}

int Camera::pixelWidth() const {
    return m_targetTexture ? m_targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return m_targetTexture ? m_targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

// Scale is fixed at one, so a scaled object does not stretch the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(m_fieldOfView, aspect(), m_nearClipPlane, m_farClipPlane);
}

// With a width of 1280, an ndc x of 0.5 gives 1.5 * 0.5 * 1280 = 960. The z is taken from view
// space and is negative behind the camera.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    return {(ndc.x + 1) * 0.5f * static_cast<float>(pixelWidth()),
            (ndc.y + 1) * 0.5f * static_cast<float>(pixelHeight()), view.z};
}

// The inverse mapping: pixel 960 of 1280 gives 960 / 1280 * 2 - 1 = 0.5. The ray starts on the
// near plane, not at the camera's position.
Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const float nx = screen.x / static_cast<float>(std::max(1, pixelWidth())) * 2 - 1;
    const float ny = screen.y / static_cast<float>(std::max(1, pixelHeight())) * 2 - 1;
    const Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).inverse();
    const Vector3 nearPoint = clipToWorld.MultiplyPoint({nx, ny, -1});
    const Vector3 farPoint = clipToWorld.MultiplyPoint({nx, ny, 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

BG_REGISTER_COMPONENT(Camera, Component, BG_FIELD(m_fieldOfView), BG_FIELD(m_nearClipPlane),
                      BG_FIELD(m_farClipPlane), BG_FIELD(m_clearFlags), BG_FIELD(m_backgroundColor),
                      BG_FIELD(m_depth), BG_FIELD(m_cullingMask))

}  // namespace bg
