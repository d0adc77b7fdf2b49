#pragma once
// The floating joystick: a touch anywhere in its area puts the ring there, and dragging away from the
// touch-down point steers and moves the knob (never beyond the ring); the reported direction is the
// offset in screen pixels.
#include "input/DlgGamePadCommon.h"

namespace bg {

class DlgJoystickBase : public DlgGamePadCommon {
    BG_COMPONENT(DlgJoystickBase)
public:
    void OnPointerDown(const PointerEventData& e);
    void OnPointerUp(const PointerEventData& e);
    void OnDrag(const PointerEventData& e);

    RectTransform* knob() const { return m_rtJoystick.get(); }
    RectTransform* ring() const { return m_rtJoystickBG.get(); }
    RectTransform* area() const { return m_rtJoystickArea.get(); }

protected:
    DlgJoystickBase() = default;
    void OnEnable() override;
    void OnDisable() override;

    void ProcessDirection(Vector2 pointerPos);

    bool m_baseOnMoveDelta = false;
    float m_minJoystickMove = 10;
    WidgetRef<RectTransform> m_rtJoystick{this, "JoystickArea/JoystickBG/Joystick"};
    Ref<RectTransform> m_rtJoystickBG;
    Ref<RectTransform> m_rtJoystickArea;
    Vector2 m_posDown;
    Vector2 m_posLastTime;

private:
    void SubscribeArea(bool bSubscribe);
    // Puts the knob at a screen-pixel offset from the ring's centre, or on the ring's edge beyond it.
    void PlaceKnob(Vector2 screenOffset, bool onEdge);
};

}  // namespace bg
