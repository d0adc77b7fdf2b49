#pragma once
// A scroll view: its object is the viewport (put a RectMask2D beside it to clip), its content a child
// rectangle that is dragged or wheeled along the enabled axes and kept inside the viewport (content
// smaller than the viewport stays at its top or left). Fields: m_content path ("Content");
// m_horizontal, m_vertical; m_scrollSensitivity reference units per wheel step.
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetRef.h"

namespace bg {

class ScrollRect : public Component,
                   public WidgetOwner,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    BG_COMPONENT(ScrollRect)
public:
    RectTransform* content() const { return m_content.get(); }
    // 1 shows the top of the content, 0 its bottom.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    // The content's rectangle in the viewport's coordinates, after its layout.
    Rect ContentBounds() const;
    void MoveContent(Vector2 anchoredPosition);

    WidgetRef<RectTransform> m_content{this, "Content"};
    bool m_horizontal = false;
    bool m_vertical = true;
    float m_scrollSensitivity = 60;
    Vector2 m_pointerStart, m_contentStart;
    bool m_dragging = false;
};

}  // namespace bg
