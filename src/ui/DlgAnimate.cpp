/*
 * Wraps a dialog's opening and closing in a fly or zoom animation of the rectangle that
 * AnimateBackgroud returns. The object is destroyed by the callback that OnExit hands to
 * PlayExitAnimate, so an override of that method has to run onFinish.
 */
#include "ui/DlgAnimate.h"

#include "engine/Engine.h"

namespace bg {

RectTransform* DlgAnimate::AnimateBackgroud() {
    return GetComponent<RectTransform>();
}

void DlgAnimate::OnEnter() {
    DlgBase::OnEnter();
    PlayEnterAnimate();
}

void DlgAnimate::OnExit() {
    DlgBase::OnExit();
    // Puts the leaving dialog last among its siblings, so that it is drawn over them.
    transform().SetAsLastSibling();
    // The object may be gone before the animation ends, so the callback holds a Ref and checks it.
    const Ref<SceneObject> self(&gameObject());
    PlayExitAnimate([self] {
        if (SceneObject* go = self.get()) Engine::Instance().Destroy(go);
    });
}

void DlgAnimate::PlayEnterAnimate() {
    RectTransform* rect = AnimateBackgroud();
    if (!rect) return;
    if (m_animateType == ANIMATE_TYPE::FLY)
        UIFunc::FlyIn(rect, m_startDirection, m_animateDuration, Ease::OutCubic, nullptr, nullptr);
    else
        UIFunc::ZoomIn(rect, m_animateDuration, nullptr, Ease::InOutSine);
}

void DlgAnimate::PlayExitAnimate(std::function<void()> onFinish) {
    RectTransform* rect = AnimateBackgroud();
    if (!rect) {
        // With nothing to animate the callback runs at once; otherwise the closed dialog would
        // never be destroyed.
        onFinish();
        return;
    }
    if (m_animateType == ANIMATE_TYPE::FLY)
        UIFunc::FlyOut(rect, m_endDirection, m_animateDuration, Ease::InCubic, std::move(onFinish));
    else
        UIFunc::ZoomOut(rect, m_animateDuration, std::move(onFinish), Ease::OutCubic);
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgAnimate, DlgBase, BG_FIELD(m_animateType), BG_FIELD(m_animateDuration),
                               BG_FIELD(m_startDirection), BG_FIELD(m_endDirection))

}  // namespace bg
