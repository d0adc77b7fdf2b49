/*
 * Animates rectangles by stepping their tweens once per frame. The Tween functions record start
 * and end values and hand the tween to the TweenRunner on the rectangle's object, which is added
 * if missing. Its Update advances the tweens, each turning elapsed time into an eased fraction and
 * writing the result to the rectangle. An ended tween is first marked done and leaves the list at
 * the end of an Update.
 */
#include "engine/ui/Tween.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace bg {
namespace {

TweenRunner& RunnerOf(RectTransform& rect) {
    auto* runner = rect.GetComponent<TweenRunner>();
    return runner ? *runner : *rect.gameObject().AddComponent<TweenRunner>();
}

// A swing that fades out: +1 at the first peak, back past zero by `elasticity`, 0 at both ends.
float Punch(float t, int vibrato, float elasticity) {
    // With vibrato 1 and elasticity 0.5, t = 0.25 gives 0.75 * 1 = 0.75, and t = 0.75 gives 0.25 *
    // -1 * 0.5 = -0.125.
    const float swing = std::sin(2 * Mathf::PI * static_cast<float>(vibrato) * t);
    return (1 - t) * (swing < 0 ? swing * elasticity : swing);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutSine:
            // Half a cosine wave, slow at both ends: t = 0.25 gives about 0.146 and t = 0.5 gives
            // 0.5.
            return 0.5f * (1 - std::cos(Mathf::PI * t));
    }
    return t;
}

Tweener::Tweener(Kind kind, RectTransform& target, float duration)
    : m_kind(kind), m_target(&target), m_duration(duration) {}

void Tweener::Kill(bool complete) {
    if (m_done) return;
    if (complete) {
        m_elapsed = m_duration;
        Apply(1);
    }
    // Set before the completion call, so that a Kill from inside the callback returns at once
    // instead of calling it again.
    m_done = true;
    if (complete && m_onComplete) m_onComplete();
}

void Tweener::Apply(float fraction) {
    RectTransform* rt = m_target.get();
    if (!rt) return;
    const float e = Evaluate(m_ease, fraction);
    switch (m_kind) {
        case Kind::Scale:
            rt->transform().setLocalScale(m_from3 + (m_to3 - m_from3) * e);
            break;
        case Kind::AnchorPos:
            rt->setAnchoredPosition(Vector2::LerpUnclamped(m_from2, m_to2, e));
            break;
        case Kind::PunchRotation:
            // Each step starts from the stored rotation, not the current one, so steps do not add
            // up; at e = 1 Punch is 0 and the start rotation is back.
            rt->transform().setLocalRotation(m_fromRotation *
                                             Quaternion::Euler(m_to3 * Punch(e, m_vibrato, m_elasticity)));
            break;
    }
}

bool Tweener::Advance(float dt) {
    if (m_done) return false;
    if (!m_target) {
        m_done = true;
        return false;
    }
    m_elapsed += dt;
    // A duration of 0 ends on the first step, so the division below is not reached with it.
    const bool ends = m_elapsed >= m_duration;
    Apply(ends ? 1.0f : m_elapsed / m_duration);
    if (m_onUpdate) m_onUpdate();
    // The update callback may have killed the tween; its completion call must then not be made
    // here.
    if (!ends || m_done) return !m_done;
    m_done = true;
    if (m_onComplete) m_onComplete();
    return false;
}

Tweener& TweenRunner::Add(std::unique_ptr<Tweener> tween) {
    m_tweens.push_back(std::move(tween));
    return *m_tweens.back();
}

void TweenRunner::KillAll() {
    // Marks the tweens but leaves them in the list, because a callback may get here while Update
    // is looping over it.
    for (auto& t : m_tweens)
        t->Kill();
}

int TweenRunner::activeCount() const {
    int n = 0;
    for (const auto& t : m_tweens)
        n += t->isActive();
    return n;
}

void TweenRunner::Update() {
    const Ref<TweenRunner> self(this);
    const float dt = Time::unscaledDeltaTime();
    // Callbacks may start tweens (appended, first stepped next frame) or destroy this object.
    const size_t n = m_tweens.size();
    // Indexed, because a callback that adds a tween may reallocate the vector; the tweens
    // themselves stay put behind their unique_ptr.
    for (size_t i = 0; i < n; ++i) {
        m_tweens[i]->Advance(dt);
        if (!self) return;
    }
    std::erase_if(m_tweens, [](const std::unique_ptr<Tweener>& t) { return !t->isActive(); });
}

Tweener& Tween::Scale(RectTransform& rect, const Vector3& to, float duration) {
    auto t = std::unique_ptr<Tweener>(new Tweener(Tweener::Kind::Scale, rect, duration));
    t->m_from3 = rect.transform().localScale();
    t->m_to3 = to;
    return RunnerOf(rect).Add(std::move(t));
}

Tweener& Tween::AnchorPos(RectTransform& rect, const Vector2& to, float duration) {
    auto t = std::unique_ptr<Tweener>(new Tweener(Tweener::Kind::AnchorPos, rect, duration));
    // The start is read when the tween is created, not at its first step.
    t->m_from2 = rect.anchoredPosition();
    t->m_to2 = to;
    return RunnerOf(rect).Add(std::move(t));
}

Tweener& Tween::PunchRotation(RectTransform& rect, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    auto t = std::unique_ptr<Tweener>(new Tweener(Tweener::Kind::PunchRotation, rect, duration));
    t->m_fromRotation = rect.transform().localRotation();
    t->m_to3 = punch;
    t->m_vibrato = vibrato;
    t->m_elasticity = Mathf::Clamp01(elasticity);
    return RunnerOf(rect).Add(std::move(t));
}

void Tween::Kill(RectTransform& rect) {
    if (auto* runner = rect.GetComponent<TweenRunner>()) runner->KillAll();
}

int Tween::ActiveCount(const RectTransform& rect) {
    const auto* runner = rect.GetComponent<TweenRunner>();
    return runner ? runner->activeCount() : 0;
}

}  // namespace bg
