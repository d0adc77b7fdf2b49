#pragma once
// Rectangle placement and the zoom and fly animations of dialogs.
#include <functional>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class UIFunc {
public:
#define BG_UIFUNC_DIRECTION(X) X(NONE, 0) X(UP, 1) X(DOWN, 2) X(LEFT, 3) X(RIGHT, 4)
    BG_DEFINE_MEMBER_ENUM(DIRECTION, BG_UIFUNC_DIRECTION)
    friend BG_ENUM_FROM_JSON(DIRECTION);

    // A new pivot without moving the rectangle (at its own scale of one): anchored position +=
    // (new pivot - old pivot) x size. Reversible at any scale, which the zoom animations rely on.
    static void SetPivot(RectTransform* rect, Vector2 pivot);
    static void ChangePivot(RectTransform* rect, Vector2 newPivot) {
        SetPivot(rect, newPivot);
    }
    // Places the rectangle so that its point at `customPivot` lies at `anchoredPos`; Get is the inverse.
    static void SetRectLayoutPos(RectTransform* rect, Vector2 customPivot, Vector2 anchoredPos);
    static Vector2 GetRectLayoutPos(RectTransform* rect, Vector2 customPivot);
    // A position in screen pixels to the anchored position in its canvas's units.
    static void SetAnchorPosition(RectTransform* rtUI, Vector2 position);
    // The anchored position at which the rectangle lies just beyond one screen edge, touching it; the
    // other coordinate stays. False (and zero) without a parent rectangle or canvas, or when the point
    // cannot be converted.
    static bool GetOutsideScreenPos(RectTransform* rect, DIRECTION direction, Vector2& anchorPos);

    // Scales up from a hundredth around the centre.
    static void ZoomIn(RectTransform* rect, float duration, std::function<void()> onFinish, Ease ease);
    // Scales down to a hundredth around the centre, then deactivates the object at its old scale.
    static void ZoomOut(RectTransform* rect, float duration, std::function<void()> onFinish, Ease ease);
    // Scales from `startScale` times its scale back to its scale around the centre.
    static void ZoomOut2Normal(RectTransform* rect, float startScale, float duration,
                               std::function<void()> onFinish, Ease ease);
    // Flies in from beyond a screen edge to its current anchored position, or to `anchorPos`.
    static bool FlyIn(RectTransform* rect, DIRECTION direction, float flyTime, Ease ease,
                      std::function<void()> onFinish, std::function<void()> onUpdate);
    static bool FlyIn(RectTransform* rect, Vector2 anchorPos, DIRECTION direction, float flyTime, Ease ease,
                      std::function<void()> onFinish, std::function<void()> onUpdate);
    // Flies out beyond a screen edge, then deactivates the object back at its place.
    static bool FlyOut(RectTransform* rect, DIRECTION direction, float flyTime, Ease ease,
                       std::function<void()> onFinish);
};

}  // namespace bg
