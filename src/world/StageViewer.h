#pragma once
// A developer aid until the game controller exists: shows a stage's map view with the main camera
// following a point that the arrow keys (or W A S D) move over the map.
#include "engine/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace bg {

class CameraFollow;

class StageViewer : public Component {
    BG_COMPONENT(StageViewer)
public:
    // Loads stage `stage` into the map view (made when the scene has none) and points a main camera
    // at the map's centre. None, with an error line, when the stage has no map.
    static StageViewer* Show(int stage);

    const Vector3& focus() const { return m_focus; }
    CameraFollow* follow() const { return m_follow; }

protected:
    void Update() override;

private:
    Vector3 m_focus{0, 0, 0};
    Vector3 m_min{0, 0, 0}, m_max{0, 0, 0};
    float m_speed = 8;  // world units per second
    CameraFollow* m_follow = nullptr;
};

}  // namespace bg
