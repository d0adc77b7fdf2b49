#pragma once
// A picture in a rectangle: plain colour, a sprite stretched over it, a sprite in nine slices whose
// borders keep their size, or a rounded panel drawn from a texture made at load time (no image
// files), with an optional soft shadow. Template fields:
//   m_color; m_sprite resource path ("Textures/UI/Joystick"), none for plain colour;
//   m_type "Simple" or "Sliced"; m_border slice borders in sprite pixels [left, right, top, bottom];
//   m_cornerRadius rounded corners in reference units (a panel; the sprite is then not used);
//   m_shadow width of the soft shadow under a rounded panel; m_raycastTarget.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"

namespace bg {

class Image : public Graphic {
    BG_COMPONENT(Image)
public:
#define BG_IMAGE_TYPE(X) X(Simple, 0) X(Sliced, 1)
    BG_DEFINE_MEMBER_ENUM(Type, BG_IMAGE_TYPE)
    friend BG_ENUM_FROM_JSON(Type);

    const std::shared_ptr<const Sprite>& sprite() const;
    void setSprite(std::shared_ptr<const Sprite> sprite);
    Type type() const {
        return m_type;
    }
    void setType(Type t) {
        m_type = t;
    }
    void setBorder(const Padding& b) {
        m_border = b;
    }
    float cornerRadius() const {
        return m_cornerRadius;
    }
    void setCornerRadius(float r) {
        m_cornerRadius = r;
    }
    void setShadow(float width) {
        m_shadow = width;
    }
    // Pointer hits on pixels less opaque than this pass through (0: the whole rectangle takes them).
    float alphaHitTestMinimumThreshold() const {
        return m_alphaHitTest;
    }
    void setAlphaHitTestMinimumThreshold(float t) {
        m_alphaHitTest = t;
    }

    void Populate(UiMesh& mesh, const GraphicEntry& where) override;
    bool HitTest(Vector2 local, const Rect& rect) const override;

private:
    // The texture, its part and the slices drawn over `rect`.
    struct Layout {
        const Texture* texture = nullptr;
        Rect uv{0, 0, 1, 1};
        Padding border, uvBorder;
        bool sliced = false;
    };
    Layout MakeLayout() const;

    std::string m_sprite;
    Type m_type = Type::Simple;
    Padding m_border;
    float m_cornerRadius = 0;
    float m_shadow = 0;
    float m_alphaHitTest = 0;
    mutable std::shared_ptr<const Sprite> m_current;
    mutable std::string m_loadedPath;
    mutable bool m_loaded = false;
    bool m_setByCode = false;
};

// A texture chosen by code in a rectangle, such as a camera's render target (the map preview).
class RawImage : public Graphic {
    BG_COMPONENT(RawImage)
public:
    const std::shared_ptr<const Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture) { m_texture = std::move(texture); }
    const Rect& uvRect() const { return m_uvRect; }
    void setUvRect(const Rect& r) { m_uvRect = r; }

    void Populate(UiMesh& mesh, const GraphicEntry& where) override;

private:
    std::shared_ptr<const Texture> m_texture;
    Rect m_uvRect{0, 0, 1, 1};
};

}  // namespace bg
