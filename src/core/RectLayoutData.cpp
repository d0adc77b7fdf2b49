/*
 * Copies a rectangle's layout into plain values and writes them back through its setters.
 */
#include "core/RectLayoutData.h"

namespace bg {

RectLayoutData RectLayoutData::Save(const RectTransform& rect) {
    // The braces fill the fields by position, so this order must match their declaration.
    return {rect.pivot(),     rect.anchorMin(), rect.anchorMax(), rect.anchoredPosition3D(),
            rect.sizeDelta(), rect.offsetMin(), rect.offsetMax()};
}

void RectLayoutData::Restore(RectTransform& rect) const {
    rect.setPivot(pivot);
    rect.setAnchorMin(anchorMin);
    rect.setAnchorMax(anchorMax);
    rect.setAnchoredPosition3D(anchoredPosition3D);
    rect.setSizeDelta(sizeDelta);
    rect.setOffsetMin(offsetMin);
    rect.setOffsetMax(offsetMax);
}

}  // namespace bg
