/*
 * Places rectangles and animates them in and out of view. The zooms move the pivot to the centre
 * with SetPivot, tween the scale and give the old pivot back at the end; the flights tween the
 * anchored position to or from the point GetOutsideScreenPos computes. Completion callbacks that
 * touch the rectangle again hold a Ref, since it may be destroyed while the tween runs. Where an
 * animation cannot start, onFinish is called at once, so a caller waiting for it goes on.
 */
#include "ui/UIFunc.h"

#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"

namespace bg {
namespace {

constexpr float kZoomFloor = 0.01f;  // the zoom animations start and end at a hundredth
const Vector2 kCentre{0.5f, 0.5f};

void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

// Runs `body` on a live rectangle, else finishes at once.
template <typename Body>
void WithRect(RectTransform* rect, const std::function<void()>& onFinish, Body body) {
    if (rect)
        body(*rect);
    else
        Call(onFinish);
}

}  // namespace

void UIFunc::SetPivot(RectTransform* rect, Vector2 pivot) {
    if (!rect) return;
    const Vector2 delta = pivot - rect->pivot();
    rect->setPivot(pivot);
    // From pivot 0 to 0.5 on a width of 200, x rises by 100, which makes up for the pivot's shift.
    rect->setAnchoredPosition(rect->anchoredPosition() + Vector2::Scale(delta, rect->size()));
}

void UIFunc::SetRectLayoutPos(RectTransform* rect, Vector2 customPivot, Vector2 anchoredPos) {
    if (!rect) return;
    const Vector3 s = rect->transform().localScale();
    // The way from the pivot to the custom point at the rectangle's scale. For size 200 by 100 at
    // scale one, pivot at the centre and custom pivot (0, 0), it is (-100, -50), so an anchoredPos
    // of (10, 10) sets (110, 60).
    const Vector2 offset =
        Vector2::Scale(Vector2::Scale(customPivot - rect->pivot(), rect->size()), {s.x, s.y});
    rect->setAnchoredPosition(anchoredPos - offset);
}

Vector2 UIFunc::GetRectLayoutPos(RectTransform* rect, Vector2 customPivot) {
    if (!rect) return Vector2::zero;
    const Vector3 s = rect->transform().localScale();
    // The same offset as in SetRectLayoutPos, added here instead of subtracted, so both must
    // change together.
    const Vector2 offset =
        Vector2::Scale(Vector2::Scale(customPivot - rect->pivot(), rect->size()), {s.x, s.y});
    return rect->anchoredPosition() + offset;
}

void UIFunc::SetAnchorPosition(RectTransform* rtUI, Vector2 position) {
    if (!rtUI) return;
    const Canvas* canvas = rtUI->canvas();
    // With a scale factor of 2, 300 pixels become 150 units.
    rtUI->setAnchoredPosition(canvas ? position / canvas->scaleFactor() : position);
}

bool UIFunc::GetOutsideScreenPos(RectTransform* rect, DIRECTION direction, Vector2& anchorPos) {
    anchorPos = Vector2::zero;
    const RectTransform* parent = rect ? rect->parentRect() : nullptr;
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!parent || !canvas || direction == DIRECTION::NONE) return false;
    const float s = canvas->scaleFactor();
    const Vector2 size = rect->size(), pivot = rect->pivot();
    // Where the pivot stands on the screen now, and where it must stand.
    Vector2 target = parent->localToScreen().Apply(rect->anchorReference() + rect->anchoredPosition());
    const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Screen y runs upwards. For a screen 1080 high, a rectangle 100 high with its pivot at the
    // centre and a scale factor of 2, UP gives 1080 + 100 x 0.5 x 2 = 1180, so the bottom edge
    // stands at 1080; DOWN gives -100, which puts the top edge at 0.
    switch (direction) {
        case DIRECTION::UP:
            target.y = h + size.y * pivot.y * s;
            break;
        case DIRECTION::DOWN:
            target.y = -size.y * (1 - pivot.y) * s;
            break;
        case DIRECTION::LEFT:
            target.x = -size.x * (1 - pivot.x) * s;
            break;
        case DIRECTION::RIGHT:
            target.x = w + size.x * pivot.x * s;
            break;
        case DIRECTION::NONE:
            return false;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, target, local)) return false;
    const Vector2 placed = local - rect->anchorReference(), current = rect->anchoredPosition();
    const bool vertical = direction == DIRECTION::UP || direction == DIRECTION::DOWN;
    // Only the axis of travel is taken from the conversion; the other keeps its exact value.
    anchorPos = vertical ? Vector2(current.x, placed.y) : Vector2(placed.x, current.y);
    return true;
}

void UIFunc::ZoomIn(RectTransform* rect, float duration, std::function<void()> onFinish, Ease ease) {
    WithRect(rect, onFinish, [&](RectTransform& r) {
        // Read before the shrink below, as this is the scale the tween grows back to.
        const Vector3 s = r.transform().localScale();
        r.gameObject().SetActive(true);
        const Vector2 oldPivot = r.pivot();
        SetPivot(&r, kCentre);
        r.transform().setLocalScale(s * kZoomFloor);
        const Ref<RectTransform> ref(&r);
        Tween::Scale(r, s, duration).SetEase(ease).OnComplete([ref, oldPivot, onFinish] {
            SetPivot(ref.get(), oldPivot);
            Call(onFinish);
        });
    });
}

void UIFunc::ZoomOut(RectTransform* rect, float duration, std::function<void()> onFinish, Ease ease) {
    WithRect(rect, onFinish, [&](RectTransform& r) {
        const Vector2 oldPivot = r.pivot();
        SetPivot(&r, kCentre);
        const Vector3 s = r.transform().localScale();
        const Ref<RectTransform> ref(&r);
        Tween::Scale(r, s * kZoomFloor, duration).SetEase(ease).OnComplete([ref, oldPivot, s, onFinish] {
            if (RectTransform* live = ref.get()) {
                // Pivot and full scale return before the object is hidden, so a later ZoomIn
                // starts from them and not from a hundredth.
                SetPivot(live, oldPivot);
                live->transform().setLocalScale(s);
                live->gameObject().SetActive(false);
            }
            Call(onFinish);
        });
    });
}

void UIFunc::ZoomOut2Normal(RectTransform* rect, float startScale, float duration,
                            std::function<void()> onFinish, Ease ease) {
    WithRect(rect, onFinish, [&](RectTransform& r) {
        r.gameObject().SetActive(true);
        const Vector2 oldPivot = r.pivot();
        SetPivot(&r, kCentre);
        const Vector3 s = r.transform().localScale();
        // A startScale of 1.2 begins a fifth larger and settles back; one below 1 grows to the
        // normal scale.
        r.transform().setLocalScale(s * startScale);
        const Ref<RectTransform> ref(&r);
        Tween::Scale(r, s, duration).SetEase(ease).OnComplete([ref, oldPivot, onFinish] {
            SetPivot(ref.get(), oldPivot);
            Call(onFinish);
        });
    });
}

bool UIFunc::FlyIn(RectTransform* rect, DIRECTION direction, float flyTime, Ease ease,
                   std::function<void()> onFinish, std::function<void()> onUpdate) {
    // The place to land is read before the rectangle is moved out.
    const Vector2 target = rect ? rect->anchoredPosition() : Vector2::zero;
    return FlyIn(rect, target, direction, flyTime, ease, std::move(onFinish), std::move(onUpdate));
}

bool UIFunc::FlyIn(RectTransform* rect, Vector2 anchorPos, DIRECTION direction, float flyTime, Ease ease,
                   std::function<void()> onFinish, std::function<void()> onUpdate) {
    Vector2 outside;
    // This also fails for a null rectangle, so rect can be used below.
    if (!GetOutsideScreenPos(rect, direction, outside)) {
        Call(onFinish);
        return false;
    }
    rect->gameObject().SetActive(true);
    // The start keeps the rectangle's current other coordinate, so an anchorPos that differs there
    // makes a slanted flight.
    rect->setAnchoredPosition(outside);
    Tween::AnchorPos(*rect, anchorPos, flyTime)
        .SetEase(ease)
        .OnUpdate(std::move(onUpdate))
        .OnComplete(std::move(onFinish));
    return true;
}

bool UIFunc::FlyOut(RectTransform* rect, DIRECTION direction, float flyTime, Ease ease,
                    std::function<void()> onFinish) {
    Vector2 outside;
    if (!GetOutsideScreenPos(rect, direction, outside)) {
        Call(onFinish);
        return false;
    }
    const Vector2 home = rect->anchoredPosition();
    const Ref<RectTransform> ref(rect);
    Tween::AnchorPos(*rect, outside, flyTime).SetEase(ease).OnComplete([ref, home, onFinish] {
        if (RectTransform* live = ref.get()) {
            // FlyIn without an anchorPos lands where the rectangle stands, so it must be back home
            // before it is next used.
            live->setAnchoredPosition(home);
            live->gameObject().SetActive(false);
        }
        Call(onFinish);
    });
    return true;
}

}  // namespace bg
