#pragma once
// Images on the GPU. A texture keeps its RGBA8 pixels, bottom row first as OpenGL stores them, so
// that the null backend and tests can read them and the GL backend can upload them lazily.
//
// Texture::Load names either a procedural texture or an image resource:
//   "White"    a 1x1 white texture (plain colour)
//   "Checker"  a two-tone mask: one tile per unit of tiling, tones from the material's "color" and "_Alt"
//   "Blob"     a soft round spot (blob shadows)
//   anything else: a PNG resource, e.g. "Textures/RoleIconAtlas" for assets/Textures/RoleIconAtlas.png
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bg {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Repeat, Clamp };

    Texture(int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Cached by name; none (with an error line) when the resource is missing or unreadable.
    static std::shared_ptr<const Texture> Load(std::string_view name);
    // Decodes PNG (or other stb-readable) bytes; none with an error line naming `source`.
    static std::shared_ptr<Texture> Decode(std::string_view bytes, const std::string& source);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint64_t id() const { return m_id; }
    // Grows on every Apply(), so the backend knows to upload again.
    uint64_t version() const { return m_version; }

    std::vector<uint8_t>& pixels() { return m_pixels; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    // After changing pixels().
    void Apply() { ++m_version; }

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;
    // Pixels live only on the GPU (a camera's target).
    bool isRenderTarget() const { return m_renderTarget; }
    // The procedural two-tone mask this texture holds (its alpha channel chooses between the
    // material's "color" and "_Alt"), which a backend may work out per pixel instead of reading it;
    // the sizes below, in texels, are those of its pixels.
    enum class Pattern : uint8_t { None, Checker, Brick };
    Pattern pattern = Pattern::None;
    bool twoTone() const { return pattern != Pattern::None; }
    static constexpr int kPatternSize = 64;
    static constexpr int kCheckerTile = 32;  // 2x2 tiles
    static constexpr int kBrickCourse = 16, kBrickLength = 32, kBrickMortar = 2;
    // Texture coordinates are multiplied by this: a checker of 2x2 tiles shows one tile per unit.
    float uvScale = 1.0f;

protected:
    struct GpuOnly {};
    Texture(int width, int height, GpuOnly);

private:
    int m_width, m_height;
    bool m_renderTarget = false;
    uint64_t m_id;
    uint64_t m_version = 1;
    std::vector<uint8_t> m_pixels;
};

}  // namespace bg
