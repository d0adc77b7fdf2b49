/*
 * Maps a number in a range to the horizontal anchors of a fill and a handle, and pointer positions
 * back to that number. Pointer input becomes a fraction of the area's width, then a value, and
 * passes through Set, which limits it, stores it, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/math/Mathf.h"

namespace bg {

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::setNormalizedValue(float v) {
    setValue(Mathf::Lerp(m_minValue, m_maxValue, v));
}

void Slider::setMinValue(float v) {
    m_minValue = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    m_maxValue = v;
    // Set returns early if the value still fits, yet its fraction has changed, hence the separate
    // redraw: with value 5 and minimum 0, raising the maximum from 10 to 20 moves the fill from
    // 0.5 to 0.25.
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without telling listeners.
    Set(m_value, false);
    UpdateVisuals();
}

void Slider::Set(float input, bool notify) {
    float v = Mathf::Clamp(input, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    if (m_wholeNumbers) v = Mathf::Round(v);
    // An unchanged value ends here, so a listener that sets the same value again causes no endless
    // loop.
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = m_fillRect.get()) {
        fill->setAnchorMin({0, fill->anchorMin().y});
        fill->setAnchorMax({n, fill->anchorMax().y});
    }
    if (RectTransform* handle = m_handleRect.get()) {
        handle->setAnchorMin({n, handle->anchorMin().y});
        handle->setAnchorMax({n, handle->anchorMax().y});
    }
}

void Slider::MoveTo(Vector2 screen) {
    const RectTransform* area = nullptr;
    if (RectTransform* fill = m_fillRect.get()) area = fill->parentRect();
    if (!area)
        if (RectTransform* handle = m_handleRect.get()) area = handle->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, local)) return;
    const Rect r = area->rect();
    // An area without width is skipped to avoid dividing by zero. With r.x = -100 and width 200, a
    // local x of 50 gives 0.75.
    if (r.width > 0) setNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.width));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) MoveTo(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) MoveTo(e.position);
}

BG_REGISTER_COMPONENT(Slider, Selectable, BG_FIELD(m_minValue), BG_FIELD(m_maxValue),
                      BG_FIELD(m_wholeNumbers), BG_FIELD(m_value), BG_FIELD(m_fillRect),
                      BG_FIELD(m_handleRect))

}  // namespace bg
