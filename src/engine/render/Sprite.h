#pragma once
// A picture for sprite renderers and image widgets: a texture, or a named part of an atlas texture.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace bg {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Sprite {
public:
    Sprite(std::shared_ptr<const Texture> texture, const Rect& uvRect, std::string name)
        : m_texture(std::move(texture)), m_uvRect(uvRect), m_name(std::move(name)) {}

    // The whole texture named `path` (see Texture::Load) as one sprite; cached; none when missing.
    static std::shared_ptr<const Sprite> Load(std::string_view path);

    const std::shared_ptr<const Texture>& texture() const { return m_texture; }
    // The part of the texture it shows, in texture coordinates (0..1, lower-left origin).
    const Rect& uvRect() const { return m_uvRect; }
    const std::string& name() const { return m_name; }

private:
    std::shared_ptr<const Texture> m_texture;
    Rect m_uvRect;
    std::string m_name;
};

}  // namespace bg
