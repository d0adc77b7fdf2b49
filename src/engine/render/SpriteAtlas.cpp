/*
 * Builds an atlas from a picture and a JSON table of the same resource path, turning each pixel
 * rectangle into a sprite that shares the one texture. The lock is held from lookup to insertion,
 * so a path is built once. Failures are not cached, and the next call tries again.
 */
#include "engine/render/SpriteAtlas.h"

#include <array>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace bg {

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const SpriteAtlas>> cache;
    const std::string key(path);
    std::lock_guard guard(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto texture = Texture::Load(key);
    if (!texture) return nullptr;
    const auto table = Resources::LoadText(key);
    if (!table) {
        Log::Error("SpriteAtlas.Load: no sprite table for \"{}\".", key);
        return nullptr;
    }
    // Non-const only while the table is filled; callers receive it as const.
    auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    try {
        const auto sprites = nlohmann::json::parse(*table).at("sprites");
        if (!sprites.is_object())
            throw nlohmann::json::type_error::create(302, "\"sprites\" must be an object", &sprites);
        // Floats, so the divisions below keep their fractions: in a picture 128 wide and 64 high,
        // [32, 0, 32, 16] becomes x 0.25, y (64 - 16) / 64 = 0.75, width 0.25 and height 0.25.
        const auto w = static_cast<float>(texture->width());
        const auto h = static_cast<float>(texture->height());
        for (auto it = sprites.begin(); it != sprites.end(); ++it) {
            const auto r = it.value().get<std::array<int, 4>>();
            // A rectangle may touch the picture's edge but not be empty, and one bad entry rejects
            // the whole atlas.
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > texture->width() ||
                r[1] + r[3] > texture->height()) {
                Log::Error("SpriteAtlas.Load: sprite \"{}\" of \"{}\" lies outside its picture.", it.key(),
                           key);
                return nullptr;
            }
            // Textures keep their bottom row first.
            const Rect uv{r[0] / w, (h - static_cast<float>(r[1] + r[3])) / h, r[2] / w, r[3] / h};
            atlas->m_sprites.emplace(it.key(), std::make_shared<const Sprite>(texture, uv, it.key()));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("SpriteAtlas.Load: the sprite table of \"{}\" is invalid: {}", key, e.what());
        return nullptr;
    }
    return cache.emplace(key, std::move(atlas)).first->second;
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = m_sprites.find(std::string(name));
    return it == m_sprites.end() ? nullptr : it->second;
}

}  // namespace bg
