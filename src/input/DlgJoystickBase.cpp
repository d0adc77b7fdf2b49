/*
 * Turns pointer events on the joystick area into a touch direction and a knob position. A press
 * records the start point and moves the ring there, each drag is measured from the start or from
 * the last accepted point, as m_baseOnMoveDelta says, and a release reports zero and centres the
 * knob. Ring and area are found as the knob's parent and grandparent on enabling, before the
 * handlers are subscribed.
 */
#include "input/DlgJoystickBase.h"

#include "engine/SceneObject.h"
#include "ui/UIFunc.h"

namespace bg {
namespace {

RectTransform* ParentRect(RectTransform* rect) {
    return rect ? rect->parentRect() : nullptr;
}

}  // namespace

void DlgJoystickBase::OnEnable() {
    DlgGamePadCommon::OnEnable();
    m_rtJoystickBG = ParentRect(m_rtJoystick.get());
    m_rtJoystickArea = ParentRect(m_rtJoystickBG.get());
    if (RectTransform* area = m_rtJoystickArea.get())
        UIFunc::SetRectLayoutPos(area, Vector2::zero, Vector2::zero);
    SubscribeArea(true);
}

void DlgJoystickBase::OnDisable() {
    SubscribeArea(false);
    // Once unsubscribed, the pad hears no release of a touch still held, so the knob is centred
    // here.
    PlaceKnob(Vector2::zero, false);
    DlgGamePadCommon::OnDisable();
}

void DlgJoystickBase::SubscribeArea(bool bSubscribe) {
    GamePadListener::Subscribe(m_rtJoystickArea.get(), bSubscribe, {this, &DlgJoystickBase::OnPointerDown},
                               {this, &DlgJoystickBase::OnPointerUp}, {this, &DlgJoystickBase::OnDrag});
}

void DlgJoystickBase::OnPointerDown(const PointerEventData& e) {
    OnPadTouched();
    m_posDown = m_posLastTime = e.position;
    RectTransform* knob = m_rtJoystick.get();
    RectTransform* ring = m_rtJoystickBG.get();
    RectTransform* area = m_rtJoystickArea.get();
    if (!knob || !ring || !area) return;
    Vector2 local;
    // If the screen point cannot be mapped onto the area, the ring goes to the area's own origin.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local))
        local = Vector2::zero;
    // The local point counts from the area's origin but an anchored position from the anchor,
    // hence the subtraction.
    ring->setAnchoredPosition(local - ring->anchorReference());
    knob->setAnchoredPosition(Vector2::zero);
}

void DlgJoystickBase::OnDrag(const PointerEventData& e) {
    ProcessDirection(e.position);
}

void DlgJoystickBase::OnPointerUp(const PointerEventData&) {
    NotifyTouchDirection(Vector2::zero);
    PlaceKnob(Vector2::zero, false);
}

void DlgJoystickBase::ProcessDirection(Vector2 pointerPos) {
    if (!m_baseOnMoveDelta) {
        const Vector2 offset = pointerPos - m_posDown;
        // A short offset keeps the last direction. With the default 10 and a touch down at (100,
        // 100), a pointer at (106, 100) changes nothing and one at (130, 100) reports (30, 0).
        if (offset.magnitude() < m_minJoystickMove) return;
        NotifyTouchDirection(offset);
        PlaceKnob(offset, false);
        m_posLastTime = pointerPos;
        return;
    }
    const Vector2 delta = pointerPos - m_posLastTime;
    // The last point stays put on a short move, so slow drags add up: 6 pixels repeat the current
    // direction, 6 more make 12 and count as a new one.
    if (delta.magnitude() < m_minJoystickMove) {
        NotifyTouchDirection(touchDirection());
        return;
    }
    NotifyTouchDirection(delta);
    PlaceKnob(delta, true);
    m_posLastTime = pointerPos;
}

void DlgJoystickBase::PlaceKnob(Vector2 screenOffset, bool onEdge) {
    RectTransform* knob = m_rtJoystick.get();
    RectTransform* ring = m_rtJoystickBG.get();
    if (!knob || !ring) return;
    // Screen pixels to the ring's own units, which the canvas and the pad size scale.
    const float toScreen = ring->localToScreen().a;
    // At a scale of 2 and a ring 100 units wide, 60 pixels become 30 units and stay; 160 become 80
    // and are cut to the radius of 50.
    Vector2 offset = toScreen > 0 ? screenOffset / toScreen : Vector2::zero;
    const float radius = ring->size().x * 0.5f;
    if (onEdge || offset.magnitude() > radius) offset = offset.normalized() * radius;
    knob->setAnchoredPosition(offset);
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgJoystickBase, DlgGamePadCommon, BG_FIELD(m_baseOnMoveDelta),
                               BG_FIELD(m_minJoystickMove), BG_FIELD(m_rtJoystick))

}  // namespace bg
