/*
 * Moves a content rectangle inside a viewport by dragging, wheel or a normalized position. Each of
 * these ends in MoveContent, which sets the wanted position, measures the content after its layout
 * and pushes it back to where it may be. Measuring and clamping take place in the viewport's own
 * coordinates. A drag keeps its starting pointer and content positions until it ends.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutGroup.h"

namespace bg {
namespace {

// How far to move a span [lo, lo + size] so that it stays inside [vlo, vlo + vsize]; a shorter span
// goes to the `high` end (the top, for vertical lists) when `high`, else to the low end.
float Correction(float lo, float size, float vlo, float vsize, bool high) {
    if (size <= vsize) return high ? (vlo + vsize) - (lo + size) : vlo - lo;
    // A longer span may leave no gap at either end. For a view from 0 to 100 and a size of 300, lo
    // = 10 gives -10, and lo = -250, which ends at 50, gives +50.
    if (lo > vlo) return vlo - lo;
    if (lo + size < vlo + vsize) return (vlo + vsize) - (lo + size);
    return 0;
}

}  // namespace

Rect ScrollRect::ContentBounds() const {
    const RectTransform* view = GetComponent<RectTransform>();
    RectTransform* content = m_content.get();
    if (!view || !content) return {};
    // The layout runs first because a group may resize the content to fit its children; measuring
    // earlier would clamp against an old height.
    if (auto* layout = content->GetComponent<LayoutGroup>(); layout && layout->isActiveAndEnabled())
        layout->SetLayout(*content);
    const Rect parent = view->rect();
    const Rect r = content->RectIn(parent);
    const Affine2D m = content->LocalToParent(parent);
    const Vector2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.width, r.y + r.height});
    // Minimum and absolute difference keep the size positive when a negative scale swaps the
    // corners.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void ScrollRect::MoveContent(Vector2 anchoredPosition) {
    RectTransform* content = m_content.get();
    const RectTransform* view = GetComponent<RectTransform>();
    if (!content || !view) return;
    const Vector2 old = content->anchoredPosition();
    // The position is set before measuring, since the bounds depend on it; the correction is then
    // added on top. An axis that is switched off keeps its old coordinate.
    content->setAnchoredPosition(
        {m_horizontal ? anchoredPosition.x : old.x, m_vertical ? anchoredPosition.y : old.y});
    const Rect b = ContentBounds(), v = view->rect();
    const float dx = m_horizontal ? Correction(b.x, b.width, v.x, v.width, false) : 0.0f;
    const float dy = m_vertical ? Correction(b.y, b.height, v.y, v.height, true) : 0.0f;
    content->setAnchoredPosition(content->anchoredPosition() + Vector2(dx, dy));
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* view = GetComponent<RectTransform>();
    if (!view) return 1;
    const Rect b = ContentBounds(), v = view->rect();
    if (b.height <= v.height) return 1;
    // Content 300 high in a view of 100 has 200 to scroll; with its top 50 above the view's top
    // the result is 1 - 50 / 200 = 0.75.
    return Mathf::Clamp01(1 - ((b.y + b.height) - (v.y + v.height)) / (b.height - v.height));
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    RectTransform* content = m_content.get();
    const RectTransform* view = GetComponent<RectTransform>();
    if (!content || !view) return;
    const Rect b = ContentBounds(), v = view->rect();
    const float top = (v.y + v.height) + (1 - Mathf::Clamp01(value)) * std::max(0.0f, b.height - v.height);
    MoveContent(content->anchoredPosition() + Vector2(0, top - (b.y + b.height)));
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    const RectTransform* view = GetComponent<RectTransform>();
    RectTransform* content = m_content.get();
    if (!view || !content) return;
    // A press that cannot be converted leaves the flag false, and OnDrag then does nothing.
    m_dragging =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition, m_pointerStart);
    m_contentStart = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* view = GetComponent<RectTransform>();
    Vector2 local;
    if (!m_dragging || !view ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, local))
        return;
    // Counts from the start of the drag, not from the last event, so movement beyond a clamped end
    // does not add up to an offset between pointer and content.
    MoveContent(m_contentStart + (local - m_pointerStart));
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (RectTransform* content = m_content.get())
        MoveContent(content->anchoredPosition() +
                    Vector2(e.scrollDelta.x, -e.scrollDelta.y) * m_scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    // The content may have grown or shrunk since.
    if (RectTransform* content = m_content.get()) MoveContent(content->anchoredPosition());
}

BG_REGISTER_COMPONENT(ScrollRect, Component, BG_FIELD(m_content), BG_FIELD(m_horizontal),
                      BG_FIELD(m_vertical), BG_FIELD(m_scrollSensitivity))

}  // namespace bg
