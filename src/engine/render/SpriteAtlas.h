#pragma once
// Named pictures packed in one texture. The atlas "Textures/RoleIconAtlas" is the picture
// Textures/RoleIconAtlas.png and its table Textures/RoleIconAtlas.json:
//   { "sprites": { "Balloon": [x, y, width, height], ... } }
// with each rectangle in pixels from the picture's top-left corner.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Sprite.h"

namespace bg {

class SpriteAtlas {
public:
    // Cached by path; none (with an error line) when the picture or the table is missing, or a
    // rectangle does not lie inside the picture.
    static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);

    // None for a name the table lacks.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    size_t spriteCount() const { return m_sprites.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> m_sprites;
};

}  // namespace bg
