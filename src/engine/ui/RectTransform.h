#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle the way game developers
// know it: anchors (fractions of the parent's rectangle), a pivot (the point of this rectangle that is
// placed), an anchored position (the pivot's offset from the anchors' reference point) and a size
// difference (the size beyond the anchors' span; the size itself for point anchors). The object's
// transform lends rotation and scale; its local position is not used by rectangles (z excepted, kept as
// the third number of the anchored position). Template fields: m_anchorMin, m_anchorMax, m_pivot,
// m_anchoredPosition, m_sizeDelta, each [x, y].
#include <array>

#include "engine/ComponentRegistry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Sprite.h"

namespace bg {

class Canvas;

// An affine map of the plane: screen = linear * local + translation.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    Vector2 t;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // False when the map squashes the plane (a scale of zero).
    bool Invert(Vector2 p, Vector2& out) const;
    bool axisAligned() const { return b == 0 && c == 0; }
    static Affine2D FromMatrix(const Matrix4x4& m);
    friend Affine2D operator*(const Affine2D& x, const Affine2D& y);
};

class RectTransform : public Component {
    BG_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& anchorMin() const { return m_anchorMin; }
    void setAnchorMin(const Vector2& v) { m_anchorMin = v; }
    const Vector2& anchorMax() const { return m_anchorMax; }
    void setAnchorMax(const Vector2& v) { m_anchorMax = v; }
    const Vector2& pivot() const { return m_pivot; }
    void setPivot(const Vector2& v) { m_pivot = v; }
    const Vector2& anchoredPosition() const { return m_anchoredPosition; }
    void setAnchoredPosition(const Vector2& v) { m_anchoredPosition = v; }
    const Vector2& sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(const Vector2& v) { m_sizeDelta = v; }
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& v);
    // The lower-left corner relative to the lower-left anchor, and the upper-right to the upper-right.
    Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& v);

    // The rectangle in its own coordinates, whose origin is the pivot.
    Rect rect() const;
    Vector2 size() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The parent's rectangle, or none: then the parent is the screen in pixels.
    RectTransform* parentRect() const;
    // The nearest canvas at or above this object, or none.
    Canvas* canvas() const;
    // The point of the parent's rectangle, in the parent's coordinates, that the anchored position
    // counts from.
    Vector2 anchorReference() const;

    // Own coordinates to screen pixels (lower-left origin), and the pieces it is made of.
    Affine2D localToScreen() const;
    Rect RectIn(const Rect& parent) const;
    Affine2D LocalToParent(const Rect& parent) const;
    // RectIn for a rectangle known not to be a root canvas's (the children of a walk down the tree).
    Rect RectInParent(const Rect& parent) const;

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};
};

// Screen points and rectangles.
namespace RectTransformUtility {
// The screen point in the rectangle's own coordinates; false when it cannot be converted.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
// Lower left, upper left, upper right, lower right, in screen pixels.
std::array<Vector2, 4> ScreenCorners(const RectTransform& rect);
bool Contains(const Rect& r, Vector2 p);
}  // namespace RectTransformUtility

}  // namespace bg
