#include "ui/UIClickOutsideClose.h"

#include "engine/input/Input.h"
#include "ui/DlgBase.h"

namespace bg {
namespace {

// Where a press began this frame, if one did: the mouse's buttons, else a new touch (phones send no
// mouse events), which counts as the left button.
bool PressedThisFrame(bool left, bool right, Vector2& at) {
    if ((left && Input::GetMouseButtonDown(0)) || (right && Input::GetMouseButtonDown(1))) {
        at = Input::mousePosition();
        return true;
    }
    if (!left) return false;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId != Input::kMouseFingerId && t.phase == TouchPhase::Began) {
            at = t.position;
            return true;
        }
    }
    return false;
}

}  // namespace

void UIClickOutsideClose::Init(RectTransform* rtBg, bool bLeftClickClose, bool bRightClickClose) {
    m_uiBackground.set(rtBg);
    m_bLeftClose = bLeftClickClose;
    m_bRightClose = bRightClickClose;
}

void UIClickOutsideClose::Update() {
    const RectTransform* background = m_uiBackground.get();
    Vector2 at;
    if (!background || !PressedThisFrame(m_bLeftClose, m_bRightClose, at)) return;
    if (RectTransformUtility::RectangleContainsScreenPoint(*background, at)) return;
    DlgBase* dlg = GetComponent<DlgBase>();
    if (!dlg) return;
    if (auto* target = dynamic_cast<IClickTarget*>(dlg); target && target->IsClickTarget(at)) return;
    dlg->CloseDialog();
}

BG_REGISTER_COMPONENT(UIClickOutsideClose, Component, BG_FIELD(m_uiBackground), BG_FIELD(m_bLeftClose),
                      BG_FIELD(m_bRightClose))

}  // namespace bg
