#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider from left to
// right; its fill grows from the left and its handle stands at the value. Fields: m_minValue,
// m_maxValue, m_wholeNumbers, m_value; m_fillRect ("Fill"), m_handleRect ("Handle") paths. The fill's
// parent (else the handle's, else the slider) is the area a pointer moves along.
#include "engine/ui/Selectable.h"

namespace bg {

class Slider : public Selectable, public IDragHandler {
    BG_COMPONENT(Slider)
public:
    Event<float> onValueChanged;

    float value() const { return m_value; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float v);
    float minValue() const { return m_minValue; }
    void setMinValue(float v);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool on);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnEnable() override;
    // Every value passes here, from code and from pointers alike.
    virtual void Set(float input, bool notify);

private:
    void UpdateVisuals();
    void MoveTo(Vector2 screen);

    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
    WidgetRef<RectTransform> m_fillRect{this, "Fill"};
    WidgetRef<RectTransform> m_handleRect{this, "Handle"};
};

}  // namespace bg
