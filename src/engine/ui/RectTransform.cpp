/*
 * Turns anchors, pivot, position and size difference into rectangles and into affine maps from an
 * element's own coordinates to the screen. Both are worked out on request by climbing through the
 * parents, so a changed field counts from the next call. A root canvas supplies its own size and
 * map in place of the anchor arithmetic. Hit tests run the map backwards and compare in the
 * element's own coordinates, which takes care of rotation and scale.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace bg {
namespace {

Vector2 Size(const Rect& r) {
    return {r.width, r.height};
}

// The canvas on this very object when it is a root canvas: it then drives the rectangle.
const Canvas* DrivingCanvas(const RectTransform& rt) {
    const Canvas* c = rt.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// Solves the 2x2 system by its determinant and leaves `out` untouched on failure. With a = d = 2,
// b = c = 0 and t = (10, 0), the point (14, 6) gives q = (4, 6), det = 4 and the result (2, 3).
bool Affine2D::Invert(Vector2 p, Vector2& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return false;
    const Vector2 q = p - t;
    out = {(d * q.x - c * q.y) / det, (a * q.y - b * q.x) / det};
    return true;
}

// Takes the x and y rows of the first two columns and the translation; z is dropped, so a turn out
// of the plane remains only as foreshortening.
Affine2D Affine2D::FromMatrix(const Matrix4x4& m) {
    Affine2D r;
    r.a = m(0, 0);
    r.b = m(1, 0);
    r.c = m(0, 1);
    r.d = m(1, 1);
    r.t = {m(0, 3), m(1, 3)};
    return r;
}

// The product applies y first and x second, so a parent's map belongs on the left.
Affine2D operator*(const Affine2D& x, const Affine2D& y) {
    Affine2D r;
    r.a = x.a * y.a + x.c * y.b;
    r.b = x.b * y.a + x.d * y.b;
    r.c = x.a * y.c + x.c * y.d;
    r.d = x.b * y.c + x.d * y.d;
    r.t = x.Apply(y.t);
    return r;
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {m_anchoredPosition.x, m_anchoredPosition.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(const Vector3& v) {
    m_anchoredPosition = {v.x, v.y};
    const Vector3 local = transform().localPosition();
    transform().setLocalPosition({local.x, local.y, v.z});
}

Vector2 RectTransform::offsetMin() const {
    return m_anchoredPosition - Vector2::Scale(m_sizeDelta, m_pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and size difference 100, the offset is -50; setting -30 gives size difference 80 and position
// 10, and offsetMax is still 10 + 40 = 50.
void RectTransform::setOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += Vector2::Scale(offset, Vector2::one - m_pivot);
}

Vector2 RectTransform::offsetMax() const {
    return m_anchoredPosition + Vector2::Scale(m_sizeDelta, Vector2::one - m_pivot);
}

void RectTransform::setOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += Vector2::Scale(offset, m_pivot);
}

// Looks at the direct parent only: a parent object without a rectangle ends the chain, even if one
// higher up has one.
RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Rect RectTransform::RectInParent(const Rect& parent) const {
    // Stretched anchors add their share of the parent: with anchors 0 to 1, a parent 800 wide and
    // a size difference of -20, the width is 780, and a pivot of 0.5 puts the left edge at -390.
    const Vector2 size = Vector2::Scale(m_anchorMax - m_anchorMin, Size(parent)) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::RectIn(const Rect& parent) const {
    if (const Canvas* c = DrivingCanvas(*this)) {
        const Vector2 size = c->size();
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    return RectInParent(parent);
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    return RectIn(parent ? parent->rect() : Rect{});
}

Vector2 RectTransform::size() const {
    return Size(rect());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->size() : Vector2::zero;
    const int i = static_cast<int>(axis);
    // Solves the size formula of RectInParent for the size difference, using the parent's size at
    // this moment. With stretched anchors the result changes again when the parent is resized.
    m_sizeDelta[i] = size - parentSize[i] * (m_anchorMax[i] - m_anchorMin[i]);
}

Vector2 RectTransform::anchorReference() const {
    const RectTransform* parent = parentRect();
    const Rect p = parent ? parent->rect() : Rect{};
    const Vector2 fraction = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    return Vector2(p.x, p.y) + Vector2::Scale(fraction, Size(p));
}

Affine2D RectTransform::LocalToParent(const Rect& parent) const {
    const Vector2 fraction = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    const Vector2 origin =
        Vector2(parent.x, parent.y) + Vector2::Scale(fraction, Size(parent)) + m_anchoredPosition;
    const Transform& t = transform();
    // The transform's position is left out on purpose: the translation comes from the anchors and
    // the anchored position alone.
    Affine2D r = Affine2D::FromMatrix(Matrix4x4::TRS(Vector3::zero, t.localRotation(), t.localScale()));
    r.t = origin;
    return r;
}

Affine2D RectTransform::localToScreen() const {
    // A root canvas ends the climb; a nested canvas is placed like an ordinary element.
    if (const Canvas* c = DrivingCanvas(*this)) return c->canvasToScreen();
    const RectTransform* parent = parentRect();
    if (!parent) return LocalToParent(Rect{});
    return parent->localToScreen() * LocalToParent(parent->rect());
}

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    return rect.localToScreen().Invert(screenPoint, localPoint);
}

bool Contains(const Rect& r, Vector2 p) {
    // Edges count as inside, so a point on the shared edge of two neighbours is in both.
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && Contains(rect.rect(), local);
}

std::array<Vector2, 4> ScreenCorners(const RectTransform& rect) {
    const Rect r = rect.rect();
    const Affine2D m = rect.localToScreen();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x + r.width, r.y})};
}

}  // namespace RectTransformUtility

BG_REGISTER_COMPONENT(RectTransform, Component, BG_FIELD(m_anchorMin), BG_FIELD(m_anchorMax),
                      BG_FIELD(m_pivot), BG_FIELD(m_anchoredPosition), BG_FIELD(m_sizeDelta))

}  // namespace bg
