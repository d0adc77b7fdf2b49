#pragma once
#include "engine/ui/RectTransform.h"

namespace bg {

// A rectangle's layout, kept while its object is attached to a new parent so that re-parenting does
// not change it: pivot, anchors, anchored position, size difference and offsets, saved and restored
// in that order.
struct RectLayoutData {
    Vector2 pivot;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector3 anchoredPosition3D;
    Vector2 sizeDelta;
    Vector2 offsetMin;
    Vector2 offsetMax;

    static RectLayoutData Save(const RectTransform& rect);
    void Restore(RectTransform& rect) const;
};

}  // namespace bg
