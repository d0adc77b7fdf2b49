/*
 * Turns a whole texture into a sprite and caches it by path under one lock, so later loads share
 * the same object.
 */
#include "engine/render/Sprite.h"

#include <mutex>
#include <unordered_map>

namespace bg {

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const Sprite>> cache;
    const std::string key(path);
    std::lock_guard guard(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto texture = Texture::Load(path);
    if (!texture) return nullptr;
    // The name is the part after the last slash, so "Textures/Bomb" becomes "Bomb".
    const size_t slash = key.find_last_of('/');
    auto sprite = std::make_shared<const Sprite>(texture, Rect{0, 0, 1, 1},
                                                 slash == std::string::npos ? key : key.substr(slash + 1));
    return cache.emplace(key, sprite).first->second;
}

}  // namespace bg
