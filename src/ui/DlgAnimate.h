#pragma once
// A dialog that animates in when it is entered and out when it is closed: ZOOM scales it from a
// hundredth around its centre (sine ease-in-out) and back down (cubic ease-out); FLY flies it in from
// beyond the m_startDirection edge (cubic ease-out) and out beyond the m_endDirection edge (cubic
// ease-in). A closed one is unregistered at once and destroys itself when its exit animation ends.
// Template fields: m_animateType ("ZOOM", "FLY"), m_animateDuration (s), m_startDirection,
// m_endDirection ("UP", "DOWN", "LEFT", "RIGHT").
#include <functional>

#include "ui/DlgBase.h"
#include "ui/UIFunc.h"

namespace bg {

#define BG_ANIMATE_TYPE(X) X(ZOOM, 0) X(FLY, 1)
BG_DEFINE_ENUM(ANIMATE_TYPE, BG_ANIMATE_TYPE)
BG_ENUM_FROM_JSON(ANIMATE_TYPE);

class DlgAnimate : public DlgBase {
    BG_COMPONENT(DlgAnimate)
public:
    void OnEnter() override;
    void OnExit() override;
    // The rectangle that is animated: by default the dialog's own.
    virtual RectTransform* AnimateBackgroud();
    virtual void PlayEnterAnimate();
    virtual void PlayExitAnimate(std::function<void()> onFinish);

protected:
    DlgAnimate() = default;

    ANIMATE_TYPE m_animateType = ANIMATE_TYPE::ZOOM;
    float m_animateDuration = 0.4f;
    UIFunc::DIRECTION m_startDirection = UIFunc::DIRECTION::UP;
    UIFunc::DIRECTION m_endDirection = UIFunc::DIRECTION::UP;
};

}  // namespace bg
