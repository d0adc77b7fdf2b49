/*
 * Applies the threshold to the neighbouring image on enabling and sets 0 on disabling, when no
 * pixel is too transparent to be hit.
 */
#include "ui/ImageHelper.h"

#include "engine/ui/Image.h"

namespace bg {

void ImageHelper::OnEnable() {
    if (auto* image = GetComponent<Image>()) image->setAlphaHitTestMinimumThreshold(m_minAlphaHitTest);
}

void ImageHelper::OnDisable() {
    if (auto* image = GetComponent<Image>()) image->setAlphaHitTestMinimumThreshold(0);
}

BG_REGISTER_COMPONENT(ImageHelper, Component, BG_FIELD(m_minAlphaHitTest))

}  // namespace bg
