/*
 * Makes textures in memory, either computed texel by texel or decoded from PNG bytes, and caches
 * them by name. Load tries the built-in names first and then looks for a resource file. Every
 * texture takes an id of its own, and its destructor reports that id as released.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderResources.h"

namespace bg {
namespace {

// Atomic, so textures made on several threads still get distinct ids.
std::atomic<uint64_t> s_nextId{1};

std::shared_ptr<Texture> MakeWhite() {
    auto t = std::make_shared<Texture>(1, 1);
    t->pixels().assign(4, 255);
    t->mipmaps = false;
    return t;
}

// 2x2 tiles; a tile is 32 texels so that linear filtering keeps its edges crisp up close.
std::shared_ptr<Texture> MakeChecker() {
    constexpr int kTile = Texture::kCheckerTile, kSize = Texture::kPatternSize;
    auto t = std::make_shared<Texture>(kSize, kSize);
    auto& px = t->pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Tiles whose column and row add up to an odd number are the second tone: texel (40,
            // 10) lies in tile (1, 0), so its alpha is 255.
            const bool alt = (x / kTile + y / kTile) % 2 == 1;
            uint8_t* p = &px[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alt ? 255 : 0;
        }
    }
    t->pattern = Texture::Pattern::Checker;
    // The picture holds two tiles each way, so half the coordinate spans one tile per unit.
    t->uvScale = 0.5f;
    t->mipmaps = false;
    return t;
}

// Four courses of bricks, each course offset by half a brick; mortar lines are the second tone, so
// one box face reads as a brick wall at the cost of a single instance.
std::shared_ptr<Texture> MakeBrick() {
    constexpr int kSize = Texture::kPatternSize, kCourse = Texture::kBrickCourse,
                  kBrick = Texture::kBrickLength, kMortar = Texture::kBrickMortar;
    auto t = std::make_shared<Texture>(kSize, kSize);
    auto& px = t->pixels();
    for (int y = 0; y < kSize; ++y) {
        const int course = y / kCourse;
        const int shift = course % 2 ? kBrick / 2 : 0;
        for (int x = 0; x < kSize; ++x) {
            // The bottom two rows of a course and the first two columns of a brick are mortar. In
            // course 0 the upright joints start at x 0 and 32; in course 1 the shift of 16 moves
            // them to 16 and 48. Two bricks and four courses fill the picture exactly, so it
            // repeats without a seam.
            const bool mortar = y % kCourse < kMortar || (x + shift) % kBrick < kMortar;
            uint8_t* p = &px[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = mortar ? 255 : 0;
        }
    }
    t->pattern = Texture::Pattern::Brick;
    return t;
}

std::shared_ptr<Texture> MakeBlob() {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>(kSize, kSize);
    auto& px = t->pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Texel centres mapped to -1..1, which keeps the spot symmetric about the middle.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float s = Mathf::Clamp01((1.0f - d) / 0.6f);  // soft from 40 % of the radius out
            uint8_t* p = &px[(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Smoothstep eases both ends of the fade: alpha is full up to distance 0.4, about half
            // at 0.7, and zero from 1 outward, so the corners are clear.
            p[3] = static_cast<uint8_t>(std::lround(255 * s * s * (3 - 2 * s)));
        }
    }
    t->wrap = Texture::Wrap::Clamp;
    return t;
}

}  // namespace

Texture::Texture(int width, int height)
    : m_width(width),
      m_height(height),
      m_id(s_nextId++),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

// Leaves the pixel vector empty, so pixels() has nothing to read for such a texture.
Texture::Texture(int width, int height, GpuOnly)
    : m_width(width), m_height(height), m_renderTarget(true), m_id(s_nextId++) {}

Texture::~Texture() {
    RenderResources::Released(RenderResources::Kind::Texture, m_id);
}

std::shared_ptr<Texture> Texture::Decode(std::string_view bytes, const std::string& source) {
    int w = 0, h = 0, channels = 0;
    // Image files start at the top row, while textures keep the bottom row first.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds, which the copy of w * h * 4 bytes below
    // relies on.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture.Decode: cannot read the image {}: {}", source, stbi_failure_reason());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, t->pixels().begin());
    stbi_image_free(data);
    t->wrap = Wrap::Clamp;
    return t;
}

std::shared_ptr<const Texture> Texture::Load(std::string_view name) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const Texture>> cache;
    const std::string key(name);
    {
        std::lock_guard guard(lock);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    // Made without holding the lock, so a slow decode does not block other lookups.
    std::shared_ptr<const Texture> made;
    if (key == "White") {
        made = MakeWhite();
    } else if (key == "Checker") {
        made = MakeChecker();
    } else if (key == "Brick") {
        made = MakeBrick();
    } else if (key == "Blob") {
        made = MakeBlob();
    } else if (auto file = Resources::FindFile(key, {".png"})) {
        if (auto bytes = Files::ReadAllText(*file)) made = Decode(*bytes, *file);
    } else {
        Log::Error("Texture.Load: no texture named \"{}\".", key);
    }
    if (!made) return nullptr;
    std::lock_guard guard(lock);
    // If another thread stored the same name meanwhile, emplace keeps that texture and this one is
    // dropped, so callers share one object.
    return cache.emplace(key, made).first->second;
}

}  // namespace bg
