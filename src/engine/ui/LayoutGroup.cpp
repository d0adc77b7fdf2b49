/*
 * Arranges the active children of a rectangle as a column, a row or a grid. Each SetLayout
 * collects the children, works out the size of the whole block, finds where the block starts from
 * padding and alignment, and then hands every child to Place. Offsets are measured from the
 * parent's top left corner with y growing downwards, and only Place converts them to anchored
 * positions.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"

namespace bg {

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* child : self.transform().children()) {
        SceneObject& go = child->gameObject();
        // Hidden children and those about to be destroyed take no space, so the others close the
        // gap.
        if (!go.activeSelf() || go.pendingDestroy()) continue;
        if (auto* rt = go.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Overwrites the child's anchors. With both at the top left corner the size delta is the size
// itself, and y turns negative because anchored positions grow upwards. A 100 by 40 child at x 10,
// y 20 with a centred pivot lands at (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size) {
    child.setAnchorMin({0, 1});
    child.setAnchorMax({0, 1});
    child.setSizeDelta(size);
    const Vector2 pivot = child.pivot();
    child.setAnchoredPosition({x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)});
}

float LayoutGroup::BlockTop(RectTransform& self, float height) {
    const float total = height + m_padding.top + m_padding.bottom;
    if (m_fitContentHeight) self.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
    // Read after the resize above, so a fitted parent has no space left over and the block starts
    // at the top padding. Otherwise, with paddings of 10, content of 180 and a parent of 300, a
    // middle alignment starts it at 10 + 100 * 0.5 = 60.
    const float free = self.rect().height - total;
    return m_padding.top + free * (1 - AnchorFraction(m_childAlignment).y);
}

void VerticalLayoutGroup::SetLayout(RectTransform& self) {
    const auto children = LayoutChildren(self);
    const Rect area = self.rect();
    std::vector<Vector2> sizes;
    // The max keeps the unsigned count from wrapping below zero when there are no children.
    float height = m_spacing * static_cast<float>(std::max<size_t>(children.size(), 1) - 1);
    for (const RectTransform* c : children) {
        // Measured before the first Place, which replaces the anchors this size may depend on.
        const Rect r = c->RectInParent(area);
        sizes.emplace_back(r.width, r.height);
        height += r.height;
    }
    float y = BlockTop(self, height);
    const float inner = area.width - m_padding.left - m_padding.right;
    const float alignX = AnchorFraction(m_childAlignment).x;
    for (size_t i = 0; i < children.size(); ++i) {
        const float w = m_childForceExpandWidth ? inner : sizes[i].x;
        Place(*children[i], m_padding.left + (inner - w) * alignX, y, {w, sizes[i].y});
        y += sizes[i].y + m_spacing;
    }
}

void HorizontalLayoutGroup::SetLayout(RectTransform& self) {
    const auto children = LayoutChildren(self);
    const Rect area = self.rect();
    std::vector<Vector2> sizes;
    float width = m_spacing * static_cast<float>(std::max<size_t>(children.size(), 1) - 1);
    for (const RectTransform* c : children) {
        const Rect r = c->RectInParent(area);
        sizes.emplace_back(r.width, r.height);
        width += r.width;
    }
    const Vector2 align = AnchorFraction(m_childAlignment);
    const float innerWidth = area.width - m_padding.left - m_padding.right;
    const float innerHeight = area.height - m_padding.top - m_padding.bottom;
    float x = m_padding.left + (innerWidth - width) * align.x;
    for (size_t i = 0; i < children.size(); ++i) {
        // Each child is aligned vertically on its own: 40 high in an inner height of 100, it sits
        // 30 down when centred.
        Place(*children[i], x, m_padding.top + (innerHeight - sizes[i].y) * (1 - align.y), sizes[i]);
        x += sizes[i].x + m_spacing;
    }
}

int GridLayoutGroup::ColumnCount(const RectTransform& self) const {
    if (m_constraintCount > 0) return m_constraintCount;
    const float inner = self.rect().width - m_padding.left - m_padding.right;
    const float step = m_cellSize.x + m_spacing.x;
    // The last column needs no spacing after it, hence the added spacing: an inner width of 320
    // with cells of 100 and spacing of 10 gives 330 / 110 = 3. The small term stops rounding from
    // losing a column that just fits. At least 1 is returned, as SetLayout divides by it.
    return step > 0 ? std::max(1, static_cast<int>(std::floor((inner + m_spacing.x) / step + 1e-4f))) : 1;
}

void GridLayoutGroup::SetLayout(RectTransform& self) {
    const auto children = LayoutChildren(self);
    const int n = static_cast<int>(children.size());
    const int columns = ColumnCount(self);
    // Rounds up: 7 children in 3 columns need 3 rows.
    const int rows = (n + columns - 1) / columns;
    // With fewer children than columns, only the filled columns count, so alignment applies to the
    // visible cells.
    const int used = std::min(n, columns);
    const float blockW =
        static_cast<float>(used) * m_cellSize.x + static_cast<float>(std::max(used - 1, 0)) * m_spacing.x;
    const float blockH =
        static_cast<float>(rows) * m_cellSize.y + static_cast<float>(std::max(rows - 1, 0)) * m_spacing.y;
    const float top = BlockTop(self, blockH);
    const float inner = self.rect().width - m_padding.left - m_padding.right;
    const float left = m_padding.left + (inner - blockW) * AnchorFraction(m_childAlignment).x;
    for (int i = 0; i < n; ++i) {
        const auto col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
        Place(*children[static_cast<size_t>(i)], left + col * (m_cellSize.x + m_spacing.x),
              top + row * (m_cellSize.y + m_spacing.y), m_cellSize);
    }
}

BG_REGISTER_ABSTRACT_COMPONENT(LayoutGroup, Component, BG_FIELD(m_padding), BG_FIELD(m_childAlignment),
                               BG_FIELD(m_fitContentHeight))
BG_REGISTER_COMPONENT(VerticalLayoutGroup, LayoutGroup, BG_FIELD(m_spacing),
                      BG_FIELD(m_childForceExpandWidth))
BG_REGISTER_COMPONENT(HorizontalLayoutGroup, LayoutGroup, BG_FIELD(m_spacing))
BG_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup, BG_FIELD(m_cellSize), BG_FIELD(m_spacing),
                      BG_FIELD(m_constraintCount))

}  // namespace bg
