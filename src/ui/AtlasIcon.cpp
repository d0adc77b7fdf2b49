/*
 * Puts one named atlas sprite on the Image of the same object when the component awakes.
 */
#include "ui/AtlasIcon.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"

namespace bg {

void AtlasIcon::Awake() {
    auto* image = GetComponent<Image>();
    const auto atlas = SpriteAtlas::Load(m_atlas);
    auto sprite = atlas ? atlas->GetSprite(m_spriteName) : nullptr;
    // An atlas that fails to load also ends here, as a null sprite; the Image then keeps what it
    // had.
    if (!image || !sprite) {
        Log::Error("AtlasIcon.Awake error: no image or no sprite {0} in {1} on {2}.", m_spriteName, m_atlas,
                   gameObject().name());
        return;
    }
    image->setSprite(std::move(sprite));
}

BG_REGISTER_COMPONENT(AtlasIcon, Component, BG_FIELD(m_atlas), BG_FIELD(m_spriteName))

}  // namespace bg
