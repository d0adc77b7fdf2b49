/*
 * By default a graphic takes hits on its whole rectangle; shaped graphics override this.
 */
#include "engine/ui/Graphic.h"

namespace bg {

bool Graphic::HitTest(Vector2 local, const Rect& rect) const {
    return RectTransformUtility::Contains(rect, local);
}

BG_REGISTER_ABSTRACT_COMPONENT(Graphic, Component, BG_FIELD(m_color), BG_FIELD(m_raycastTarget))

}  // namespace bg
