#pragma once
// The arrow pad: four arrows around a centre; a touch outside the dead zone steers towards the arrow
// it is nearest to, and that arrow lights up.
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "input/DlgGamePadCommon.h"

namespace bg {

class DlgGamePadBase : public DlgGamePadCommon {
    BG_COMPONENT(DlgGamePadBase)
public:
    void NotifyDirection(Vector2 direction) override;
    // The direction of a pointer at a point in the pad's local coordinates.
    void ProcessPointerMessage(Vector2 pointerLocalPos);

protected:
    DlgGamePadBase() = default;
    void OnEnable() override;
    void OnDisable() override;

    WidgetRef<RectTransform> m_rtDirectionPad{this, "DirectionPad"};
    WidgetRef<Image> m_up{this, "DirectionPad/Up"};
    WidgetRef<Image> m_down{this, "DirectionPad/Down"};
    WidgetRef<Image> m_left{this, "DirectionPad/Left"};
    WidgetRef<Image> m_right{this, "DirectionPad/Right"};
    Color m_colorNormal{1, 1, 1, 0.5f};
    Color m_colorHover{1, 1, 1, 1};
    float m_joyCenterRadius = 0.2f;
    Vector2 m_sizeDirection;
    Vector2 m_posDirectionCenter;

private:
    void OnPointerDown(const PointerEventData& e);
    void OnPointerUp(const PointerEventData& e);
    void OnDrag(const PointerEventData& e);
    void SubscribePad(bool bSubscribe);
};

}  // namespace bg
