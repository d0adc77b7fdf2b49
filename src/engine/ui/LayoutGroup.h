#pragma once
// Arranges the active children of its object's rectangle, before they are drawn or hit. Children get
// point anchors at the parent's upper-left corner; the group sets their positions (and sizes, where
// it decides them). Template fields of every group:
//   m_padding [left, right, top, bottom]; m_childAlignment where the block of children sits
//   ("UpperLeft" .. "LowerRight"); m_fitContentHeight: the group's own height follows its content
//   (the content of a scroll view).
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class LayoutGroup : public Component {
    BG_COMPONENT(LayoutGroup)
public:
    // Places the children now.
    virtual void SetLayout(RectTransform& self) = 0;

    const Padding& padding() const { return m_padding; }
    void setPadding(const Padding& p) { m_padding = p; }
    TextAnchor childAlignment() const { return m_childAlignment; }
    void setChildAlignment(TextAnchor a) { m_childAlignment = a; }
    bool fitContentHeight() const { return m_fitContentHeight; }
    void setFitContentHeight(bool on) { m_fitContentHeight = on; }

protected:
    LayoutGroup() = default;
    static std::vector<RectTransform*> LayoutChildren(const RectTransform& self);
    // Puts a child's upper-left corner at (x, y) below and right of the parent's upper-left corner.
    static void Place(RectTransform& child, float x, float y, Vector2 size);
    // The vertical offset of a block of `height` inside the group; fits the group first if asked.
    float BlockTop(RectTransform& self, float height);

    Padding m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    bool m_fitContentHeight = false;
};

// Children one below the other in sibling order, each keeping its height. Fields: m_spacing between
// children; m_childForceExpandWidth: children take the group's inner width (else keep their own).
class VerticalLayoutGroup : public LayoutGroup {
    BG_COMPONENT(VerticalLayoutGroup)
public:
    void SetLayout(RectTransform& self) override;
    float spacing() const { return m_spacing; }
    void setSpacing(float s) { m_spacing = s; }

private:
    float m_spacing = 0;
    bool m_childForceExpandWidth = true;
};

// Children side by side in sibling order, each keeping its size; each child sits in the inner
// height as m_childAlignment says. Field: m_spacing between children. Hidden children take no
// room, so a row of badges closes up when one goes.
class HorizontalLayoutGroup : public LayoutGroup {
    BG_COMPONENT(HorizontalLayoutGroup)
public:
    void SetLayout(RectTransform& self) override;
    float spacing() const { return m_spacing; }
    void setSpacing(float s) { m_spacing = s; }

private:
    float m_spacing = 0;
};

// Children in rows of equal cells, left to right and top to bottom. Fields: m_cellSize, m_spacing
// [x, y]; m_constraintCount columns (0: as many as fit the width).
class GridLayoutGroup : public LayoutGroup {
    BG_COMPONENT(GridLayoutGroup)
public:
    void SetLayout(RectTransform& self) override;
    const Vector2& cellSize() const { return m_cellSize; }
    void setCellSize(const Vector2& s) { m_cellSize = s; }
    void setSpacing(const Vector2& s) { m_spacing = s; }
    void setConstraintCount(int columns) { m_constraintCount = columns; }
    // Columns in the current width.
    int ColumnCount(const RectTransform& self) const;

private:
    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing{0, 0};
    int m_constraintCount = 0;
};

}  // namespace bg
