/*
 * Keeps the list of enabled sprite renderers and resolves the sprite each one shows, loading it on
 * first request rather than on enabling.
 */
#include "engine/render/SpriteRenderer.h"

namespace bg {
EnabledList<SpriteRenderer>& SpriteRenderer::Enabled() {
    static EnabledList<SpriteRenderer> list(&SpriteRenderer::m_enabledSlot);
    return list;
}

const std::shared_ptr<const Sprite>& SpriteRenderer::sprite() const {
    // A changed path loads again, while a failed load is not retried for the same path. After
    // setSprite, even with null, the path is ignored.
    if (!m_setByCode && (!m_loaded || m_loadedPath != m_sprite)) {
        m_loaded = true;
        m_loadedPath = m_sprite;
        m_current = m_sprite.empty() ? nullptr : Sprite::Load(m_sprite);
    }
    return m_current;
}

void SpriteRenderer::setSprite(std::shared_ptr<const Sprite> sprite) {
    m_current = std::move(sprite);
    m_setByCode = true;
}

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() {
    return Enabled().items();
}

void SpriteRenderer::OnEnable() {
    Enabled().Add(this);
}

void SpriteRenderer::OnDisable() {
    Enabled().Remove(this);
}

BG_REGISTER_COMPONENT(SpriteRenderer, Component, BG_FIELD(m_sprite), BG_FIELD(m_color), BG_FIELD(m_size),
                      BG_FIELD(m_sortingOrder), BG_FIELD(m_flipX), BG_FIELD(m_flipY))

}  // namespace bg
