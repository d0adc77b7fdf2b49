#pragma once
// What the renderer asks of a graphics API: passes, instanced draws and reading pixels back. The
// renderer decides what to draw and in which order; a backend only carries it out.
#include <cstdint>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Matrix4x4.h"

namespace bg {

class Mesh;
class Texture;
class RenderTexture;

// One instance of a draw: where it stands, its tint and the part of the texture it shows.
struct InstanceData {
    Matrix4x4 model;
    Color color = Color::white;
    float uvRect[4] = {0, 0, 1, 1};  // x, y, width, height in texture coordinates
    // With DrawState::clip: the rows of a world-to-shape matrix into the unit shape around the origin
    // (a part's faces inside the body it sits in are not drawn). None by default.
    float clip[12] = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
};

// Alpha blending keeps the coverage in a target's alpha (so that a picture drawn over transparent
// black is premultiplied); Premultiplied lays such a picture over another.
enum class BlendMode : uint8_t { Opaque, Alpha, Additive, Premultiplied };

// What a clipped draw leaves out: with Box, what lies inside the clip box; with a round shape (the
// unit shapes of Mesh), what that shape hides from the eye, as it would with a depth buffer.
enum class ClipShape : uint8_t { None, Box, Sphere, Cylinder, Capsule };

struct DrawState {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  // never none: plain colours use "White"
    Color color = Color::white;        // the material's colour
    Color alt = Color::white;          // its "_Alt" colour, the second tone of two-tone textures
    Vector2 tiling{1, 1};              // with the texture's uvScale applied
    float emission = 0;
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBackFaces = true;
    ClipShape clip = ClipShape::None;  // of the instance's clip matrix
};

// A total order over draw states: texture first (the costliest change), then mesh, then the rest.
int CompareDrawStates(const DrawState& a, const DrawState& b);

struct PassInfo {
    const RenderTexture* target = nullptr;  // none: the screen
    int width = 0, height = 0;
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color::black;
    Matrix4x4 viewProjection;
    Vector3 eye;               // for clipping by round shapes
    Vector3 toLight{0, 1, 0};  // unit vector towards the light
    Color lightColor = Color::white;
    Color ambientSky = Color::white;
    Color ambientGround = Color::white;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // False for the headless backend: the renderer then skips its work altogether.
    virtual bool drawsAnything() const = 0;
    // Whether the screen's framebuffer has a depth buffer; without one the renderer orders the view
    // so that it needs none.
    virtual bool screenHasDepth() const { return true; }
    virtual void BeginPass(const PassInfo& pass) = 0;
    // The instances of the pass, in draw order; Draw refers to them by position.
    virtual void SetInstances(std::span<const InstanceData> instances) = 0;
    virtual void Draw(const DrawState& state, uint32_t firstInstance, uint32_t instanceCount) = 0;
    // The screen's pixels as RGBA8, bottom row first; false when there are none.
    virtual bool ReadScreen(int width, int height, std::span<uint8_t> out) = 0;
    // Reads back a target's pixels as RGBA8, bottom row first.
    virtual bool ReadTarget(const RenderTexture& target, std::span<uint8_t> out) = 0;
};

// Headless: every component works, nothing is drawn and no display is needed.
class NullBackend final : public RenderBackend {
public:
    bool drawsAnything() const override { return false; }
    void BeginPass(const PassInfo&) override {}
    void SetInstances(std::span<const InstanceData>) override {}
    void Draw(const DrawState&, uint32_t, uint32_t) override {}
    bool ReadScreen(int, int, std::span<uint8_t>) override { return false; }
    bool ReadTarget(const RenderTexture&, std::span<uint8_t>) override { return false; }
};

}  // namespace bg
