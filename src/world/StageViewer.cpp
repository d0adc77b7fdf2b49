/*
 * Shows a stage's map and lets the keyboard move the camera over it. Show loads the map, attaches
 * a viewer to the main camera's object and sets its limits and starting point; Update then shifts
 * that point each frame and passes it to the CameraFollow.
 */
#include "world/StageViewer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "map/MapDataMgr.h"
#include "world/CameraFollow.h"
#include "world/MapLayer.h"

namespace bg {

StageViewer* StageViewer::Show(int stage) {
    auto map = MapDataMgr::Instance().GetStageMapData(stage);
    // Checked before the layer is touched, so a wrong stage number leaves the map on show as it
    // was.
    if (!map) {
        Log::Error("StageViewer.Show error: stage {0} has no map.", stage);
        return nullptr;
    }
    MapLayer* layer = MapLayer::Instance();
    if (!layer) layer = SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
    layer->LoadMap(map);

    CameraFollow* follow = CameraFollow::OfMainCamera();
    auto* viewer = follow->gameObject().AddComponent<StageViewer>();
    viewer->m_follow = follow;
    const Vector2 size = layer->GetMapSize();
    // The map's y size becomes the limit on z, since the ground lies in the x-z plane.
    viewer->m_max = Vector3(size.x, 0, size.y);
    viewer->m_focus = layer->GetMapCenterPos();
    viewer->m_follow->SetTargetPos(viewer->m_focus);
    viewer->m_follow->UpdateCameraPos(true);
    Log::Info("StageViewer: stage {0}, {1} x {2} cells; the arrow keys move the view.", stage, size.x,
              size.y);
    return viewer;
}

void StageViewer::Update() {
    Vector3 dir;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) dir.x -= 1;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) dir.x += 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) dir.z += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) dir.z -= 1;
    // Opposite keys cancel out to zero and end here as well.
    if (dir.sqrMagnitude() == 0 || !m_follow) return;
    // Normalizing keeps diagonals at the same pace: (1, 0, 1) has length 1.41 and would otherwise
    // move at 11.3 instead of 8. Unscaled time keeps the view movable while game time is stopped.
    m_focus += dir.normalized() * (m_speed * Time::unscaledDeltaTime());
    m_focus = Vector3::Max(m_min, Vector3::Min(m_max, m_focus));
    m_follow->SetTargetPos(m_focus);
}

BG_REGISTER_COMPONENT(StageViewer, Component, BG_FIELD(m_speed))

}  // namespace bg
