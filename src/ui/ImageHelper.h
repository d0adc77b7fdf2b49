#pragma once
// While enabled, the image on the same object lets pointer hits on its more transparent pixels pass
// through (opacity below m_minAlphaHitTest, 0..1), so round buttons answer only on their disc.
#include "engine/ComponentRegistry.h"

namespace bg {

class ImageHelper : public Component {
    BG_COMPONENT(ImageHelper)
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_minAlphaHitTest = 0.5f;
};

}  // namespace bg
