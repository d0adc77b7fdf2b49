/*
 * Makes each toast anew from the template, places it by anchors and pivot, fills in the text and
 * leaves its removal to an AutoDestroy timer.
 */
#include "ui/ToastMgr.h"

#include "core/RectLayoutData.h"
#include "engine/Resources.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"
#include "world/AutoDestroy.h"

namespace bg {

Toast* ToastMgr::ShowText(const std::string& strText, float duration, int fontSize, POSITION position,
                          float yOffset) {
    Canvas* canvas = UIManager::Instance().GetMainCanvas();
    if (!canvas) return nullptr;
    auto tmpl = Resources::LoadTemplate(TemplateText);
    if (!tmpl) return nullptr;
    SceneObject* go = Instantiate(*tmpl, &canvas->transform());
    auto* rect = go->GetOrAddComponent<RectTransform>();
    const RectLayoutData layout = RectLayoutData::Save(*rect);
    go->transform().setLocalPosition(Vector3::zero);
    go->transform().setLocalRotation(Quaternion::identity);
    go->transform().setLocalScale(Vector3::one);
    // Put back after the resets, so the template's own layout is the base for the placement below.
    layout.Restore(*rect);
    const float y = position == POSITION::Upper ? 1.0f : position == POSITION::Center ? 0.5f : 0.0f;
    // Anchor and pivot share one point, so the toast grows away from its edge: Upper with a
    // yOffset of -50 leaves the top edge 50 units below the canvas's top.
    rect->setAnchorMin({0.5f, y});
    rect->setAnchorMax({0.5f, y});
    rect->setPivot({0.5f, y});
    rect->setAnchoredPosition({0, yOffset});
    Toast* toast = go->GetOrAddComponent<Toast>();
    toast->SetText(strText, fontSize);
    auto* timer = go->GetOrAddComponent<AutoDestroy>();
    timer->setDuration(duration);
    return toast;
}

}  // namespace bg
