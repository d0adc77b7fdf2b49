#pragma once
// Tweens of a rectangle's scale, anchored position and rotation, in unscaled time so that dialogs
// animate while the game is paused. A tween runs on its rectangle's object: it waits while the object
// is inactive and ends, without its completion call, when the object is destroyed.
//
//   Tween::Scale(rect, Vector3(1, 1, 1), 0.4f).SetEase(Ease::InOutSine).OnComplete([] { ... });
//
// The reference returned is for configuring the tween right away; it is gone once the tween ends.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace bg {

#define BG_EASE(X) X(Linear, 0) X(InCubic, 1) X(OutCubic, 2) X(InOutSine, 3)
BG_DEFINE_ENUM(Ease, BG_EASE)
BG_ENUM_FROM_JSON(Ease);

// The eased fraction for a time fraction t in [0, 1]; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

class Tweener {
public:
    enum class Kind { Scale, AnchorPos, PunchRotation };

    Tweener& SetEase(Ease ease) {
        m_ease = ease;
        return *this;
    }
    // Called after every step, the last one included.
    Tweener& OnUpdate(std::function<void()> fn) {
        m_onUpdate = std::move(fn);
        return *this;
    }
    Tweener& OnComplete(std::function<void()> fn) {
        m_onComplete = std::move(fn);
        return *this;
    }
    // Stops it where it is; with `complete`, puts the target at the end and makes the completion call.
    void Kill(bool complete = false);
    bool isActive() const { return !m_done; }
    Kind kind() const { return m_kind; }

private:
    friend class TweenRunner;
    friend class Tween;
    Tweener(Kind kind, RectTransform& target, float duration);
    // False once it has ended.
    bool Advance(float dt);
    void Apply(float fraction);

    Kind m_kind;
    Ref<RectTransform> m_target;
    float m_duration;
    float m_elapsed = 0;
    Ease m_ease = Ease::Linear;
    Vector3 m_from3, m_to3;  // scale, or the punch
    Vector2 m_from2, m_to2;  // anchored position
    Quaternion m_fromRotation;
    int m_vibrato = 10;
    float m_elasticity = 1;
    bool m_done = false;
    std::function<void()> m_onUpdate, m_onComplete;
};

// Runs the tweens of its object; added on demand.
class TweenRunner : public Component {
public:
    Tweener& Add(std::unique_ptr<Tweener> tween);
    void KillAll();
    int activeCount() const;

protected:
    void Update() override;

private:
    std::vector<std::unique_ptr<Tweener>> m_tweens;
};

class Tween {
public:
    static Tweener& Scale(RectTransform& rect, const Vector3& to, float duration);
    static Tweener& AnchorPos(RectTransform& rect, const Vector2& to, float duration);
    // Shakes the rotation about its start by `punch` degrees (Euler angles), `vibrato` swings over the
    // duration, fading out; `elasticity` (0..1) is how far each swing goes back past the start.
    static Tweener& PunchRotation(RectTransform& rect, const Vector3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    // Stops the rectangle's tweens without their completion calls.
    static void Kill(RectTransform& rect);
    // Tweens of the rectangle still running.
    static int ActiveCount(const RectTransform& rect);
};

}  // namespace bg
