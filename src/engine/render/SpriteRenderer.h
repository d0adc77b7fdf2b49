#pragma once
// Draws a sprite on an upright quad in its object's x-y plane, facing -z, blended and ordered by
// sorting order among the transparent things. Template fields:
//   m_sprite resource path of the picture ("Textures/Bomb"); m_color tint; m_size world size
//   m_sortingOrder draw order; m_flipX, m_flipY mirror the picture
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/EnabledList.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

namespace bg {

class SpriteRenderer : public Component {
    BG_COMPONENT(SpriteRenderer)
public:
    // The sprite shown: one set here, else the one at m_sprite; none draws nothing.
    const std::shared_ptr<const Sprite>& sprite() const;
    void setSprite(std::shared_ptr<const Sprite> sprite);
    Color color() const { return m_color; }
    void setColor(const Color& c) { m_color = c; }
    const Vector2& size() const { return m_size; }
    void setSize(const Vector2& s) { m_size = s; }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    bool flipX() const { return m_flipX; }
    void setFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void setFlipY(bool flip) { m_flipY = flip; }

    static const std::vector<SpriteRenderer*>& enabledRenderers();
    // Grows whenever a renderer is enabled or disabled.
    static uint64_t enabledChanges() { return Enabled().changes(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static EnabledList<SpriteRenderer>& Enabled();
    size_t m_enabledSlot = EnabledList<SpriteRenderer>::kNotListed;
    std::string m_sprite;
    Color m_color = Color::white;
    Vector2 m_size{1, 1};
    int m_sortingOrder = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    mutable std::shared_ptr<const Sprite> m_current;
    mutable std::string m_loadedPath;
    mutable bool m_loaded = false;
    bool m_setByCode = false;
};

}  // namespace bg
