/*
 * Turns touches on the arrow pad into one of four directions or none. A press or drag is converted
 * to pad coordinates, measured from the centre and passed to NotifyTouchDirection of the common
 * pad, which decides whether it counts beside keys and sticks. The result comes back through the
 * virtual NotifyDirection, where the arrows are coloured before the events go out. OnEnable has to
 * measure the pad before a pointer position can be judged.
 */
#include "input/DlgGamePadBase.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "move/Direction.h"

namespace bg {

void DlgGamePadBase::OnEnable() {
    DlgGamePadCommon::OnEnable();
    SubscribePad(true);
    if (RectTransform* pad = m_rtDirectionPad.get()) {
        m_sizeDirection = pad->size();
        // Half the size is the centre because PadPoint counts from the lower-left corner.
        m_posDirectionCenter = m_sizeDirection / 2;
    }
    for (Image* arrow : {m_up.get(), m_down.get(), m_left.get(), m_right.get()})
        if (arrow) arrow->setColor(m_colorNormal);
}

void DlgGamePadBase::OnDisable() {
    SubscribePad(false);
    DlgGamePadCommon::OnDisable();
}

void DlgGamePadBase::SubscribePad(bool bSubscribe) {
    GamePadListener::Subscribe(m_rtDirectionPad.get(), bSubscribe, {this, &DlgGamePadBase::OnPointerDown},
                               {this, &DlgGamePadBase::OnPointerUp}, {this, &DlgGamePadBase::OnDrag});
}

// The pad's local coordinates count from its lower-left corner.
static bool PadPoint(const RectTransform& pad, Vector2 screen, Vector2& local) {
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(pad, screen, local)) return false;
    // If the rectangle's origin is (-100, -100), a local point of (0, 0) becomes (100, 100), the
    // centre of a pad 200 wide and high.
    const Rect r = pad.rect();
    local -= Vector2(r.x, r.y);
    return true;
}

void DlgGamePadBase::OnPointerDown(const PointerEventData& e) {
    // Told before the point is converted, so even a touch that cannot be placed brings a faded pad
    // back.
    OnPadTouched();
    RectTransform* pad = m_rtDirectionPad.get();
    if (!pad) return;
    Vector2 local;
    if (!PadPoint(*pad, e.position, local)) {
        Log::Error("DlgGamePadBase.OnPointerDown error! ScreenPointToLocalPointInRectangle return false!");
        return;
    }
    ProcessPointerMessage(local);
}

void DlgGamePadBase::OnDrag(const PointerEventData& e) {
    RectTransform* pad = m_rtDirectionPad.get();
    if (!pad) return;
    Vector2 local;
    if (!PadPoint(*pad, e.position, local)) {
        Log::Error("DlgGamePadBase.OnDrag error! ScreenPointToLocalPointInRectangle return false!");
        return;
    }
    ProcessPointerMessage(local);
}

void DlgGamePadBase::OnPointerUp(const PointerEventData&) {
    NotifyTouchDirection(Vector2::zero);
}

void DlgGamePadBase::ProcessPointerMessage(Vector2 pointerLocalPos) {
    const Vector2 offset = pointerLocalPos - m_posDirectionCenter;
    // The dead zone depends on the width alone: at 200 wide and a radius of 0.2 it reaches 20, so
    // an offset of (12, 9), length 15, counts as none.
    if (offset.magnitude() < m_sizeDirection.x * 0.5f * m_joyCenterRadius) {
        NotifyTouchDirection(Vector2::zero);
        return;
    }
    NotifyTouchDirection(Direction::GetDIRVector(Direction::GetDir4(Vector2::zero, offset)));
}

void DlgGamePadBase::NotifyDirection(Vector2 direction) {
    const DIR dir = Direction::GetDir4(Vector2::zero, direction);
    const std::pair<Image*, DIR> arrows[] = {{m_up.get(), DIR::UP},
                                             {m_down.get(), DIR::DOWN},
                                             {m_left.get(), DIR::LEFT},
                                             {m_right.get(), DIR::RIGHT}};
    // Directions from keys and controllers arrive here too, so the arrows light up for them as
    // well.
    for (const auto& [arrow, arrowDir] : arrows)
        if (arrow) arrow->setColor(arrowDir == dir ? m_colorHover : m_colorNormal);
    DlgGamePadCommon::NotifyDirection(direction);
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgGamePadBase, DlgGamePadCommon, BG_FIELD(m_rtDirectionPad), BG_FIELD(m_up),
                               BG_FIELD(m_down), BG_FIELD(m_left), BG_FIELD(m_right), BG_FIELD(m_colorNormal),
                               BG_FIELD(m_colorHover), BG_FIELD(m_joyCenterRadius))

}  // namespace bg
