#pragma once
// A perspective camera looking along its object's +z. Cameras draw in order of depth; one with a
// target texture draws into it instead of the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/RenderTexture.h"

namespace bg {

class Camera : public Component {
    BG_COMPONENT(Camera)
public:
    // m_clearFlags: "SolidColor" clears to the background colour, "Depth" keeps what earlier
    // cameras drew, "Nothing" keeps the depth as well.
    enum class ClearFlags { SolidColor, Depth, Nothing };

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClipPlane() const { return m_nearClipPlane; }
    void setNearClipPlane(float d) { m_nearClipPlane = d; }
    float farClipPlane() const { return m_farClipPlane; }
    void setFarClipPlane(float d) { m_farClipPlane = d; }
    ClearFlags clearFlags() const;
    void setClearFlags(ClearFlags flags);
    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& c) { m_backgroundColor = c; }
    float depth() const { return m_depth; }
    void setDepth(float d) { m_depth = d; }
    uint32_t cullingMask() const { return m_cullingMask; }
    void setCullingMask(uint32_t mask) { m_cullingMask = mask; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
    void setTargetTexture(std::shared_ptr<RenderTexture> target) { m_targetTexture = std::move(target); }

    // Size of what it draws into: the target texture, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Screen pixels from the lower-left corner; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The ray from the camera through a screen point (pixels from the lower-left corner).
    Ray ScreenPointToRay(const Vector2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_fieldOfView = 60;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000;
    std::string m_clearFlags = "SolidColor";
    Color m_backgroundColor = Color::FromRGBA8(0x8F, 0xC3, 0xE0);
    float m_depth = 0;
    uint32_t m_cullingMask = ~0u;
    std::shared_ptr<RenderTexture> m_targetTexture;
};

}  // namespace bg
