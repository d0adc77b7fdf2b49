/*
 * Turns an image's settings into quads and decides which points of it take pointer hits. Both
 * start from MakeLayout, which picks the texture, its UV part and the slice borders: a generated
 * rounded texture when there is a corner radius, otherwise the sprite, loaded on first use.
 * Populate draws any shadow first so that the picture covers it, while HitTest maps a point back
 * through the slices to one texel.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiMesh.h"

namespace bg {
namespace {

// Rounded shapes are drawn in nine slices of a small texture: corners of kRadius texels around a
// flat middle.
constexpr int kRadius = 32;
constexpr int kSize = 2 * kRadius + 4;
constexpr float kUvBorder = static_cast<float>(kRadius) / kSize;

// alpha(distance from the corner's centre, in texels)
template <typename Alpha>
std::shared_ptr<Texture> MakeCorners(Alpha alpha) {
    auto t = std::make_shared<Texture>(kSize, kSize);
    auto& px = t->pixels();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // In the middle band the centre moves with the texel, so that axis adds no distance;
            // elsewhere it stays at 32 or 36. Column 0 is 31.5 from its centre, column 33 is 0.
            const float cx =
                std::clamp(x + 0.5f, static_cast<float>(kRadius), static_cast<float>(kSize - kRadius));
            const float cy =
                std::clamp(y + 0.5f, static_cast<float>(kRadius), static_cast<float>(kSize - kRadius));
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(255 * Mathf::Clamp01(alpha(d))));
        }
    }
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    return t;
}

const Texture* RoundedTexture() {
    // Opaque up to 31.5 texels from the centre and gone at 32.5, a ramp of one texel. The static
    // keeps the texture alive behind the raw pointer.
    static const auto t = MakeCorners([](float d) { return kRadius - d + 0.5f; });
    return t.get();
}

const Texture* ShadowTexture() {
    static const auto t = MakeCorners([](float d) {
        const float f = 1 - Mathf::SmoothStep(0, 1, d / kRadius);
        return f * f;
    });
    return t.get();
}

// Where a coordinate of [lo, lo + size] falls in a texture span, through fitted borders bl and br.
float SliceCoord(float x, float lo, float size, float bl, float br, float u0, float us, float ubl,
                 float ubr) {
    const float hi = lo + size;
    // For x within the rectangle a zero border fails its test, so nothing divides by zero. With lo
    // 0, size 100, borders of 10 and UV borders of 0.25 in a span from 0 to 1, x = 5 gives 0.125,
    // 50 gives 0.5 and 95 gives 0.875.
    if (x < lo + bl) return u0 + (x - lo) / bl * ubl;
    if (x > hi - br) return u0 + us - (hi - x) / br * ubr;
    const float middle = size - bl - br;
    return u0 + ubl + (middle > 0 ? (x - lo - bl) / middle : 0) * (us - ubl - ubr);
}

// Where a rounded panel of `border` over `r` is fully opaque: its middle column and row, short of
// the antialiased texel at the rim (and the half texel that filtering spreads it by).
struct Cross {
    Rect column, row;
};

Cross SolidPart(const Rect& r, const Padding& border) {
    const Padding b = UiMesh::FitBorder(border, r.width, r.height);
    const Rect m = UiMesh::MiddleSlice(r, border);
    // Two of the corner's 32 texels, scaled with the border: a border of 16 loses 1 unit at each
    // end.
    constexpr float rim = 2.0f / kRadius;
    return {{m.x, r.y + b.bottom * rim, m.width, r.height - (b.bottom + b.top) * rim},
            {r.x + b.left * rim, m.y, r.width - (b.left + b.right) * rim, m.height}};
}

bool Inside(const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}

// The rectangle must fit one arm whole. One covered only by both arms together counts as outside,
// which merely costs drawing a covered middle.
bool Inside(const Rect& a, const Cross& c) {
    return Inside(a, c.column) || Inside(a, c.row);
}

}  // namespace

const std::shared_ptr<const Sprite>& Image::sprite() const {
    // The result is kept even when it is null, so a path is loaded once until m_sprite changes.
    if (!m_setByCode && (!m_loaded || m_loadedPath != m_sprite)) {
        m_loaded = true;
        m_loadedPath = m_sprite;
        m_current = m_sprite.empty() ? nullptr : Sprite::Load(m_sprite);
    }
    return m_current;
}

void Image::setSprite(std::shared_ptr<const Sprite> sprite) {
    m_current = std::move(sprite);
    // Set for a null sprite too: from here on the path in m_sprite is ignored.
    m_setByCode = true;
}

Image::Layout Image::MakeLayout() const {
    Layout l;
    if (m_cornerRadius > 0) {
        l.texture = RoundedTexture();
        l.border = {m_cornerRadius, m_cornerRadius, m_cornerRadius, m_cornerRadius};
        l.uvBorder = {kUvBorder, kUvBorder, kUvBorder, kUvBorder};
        l.sliced = true;
        return l;
    }
    const auto& s = sprite();
    if (!s || !s->texture()) return l;
    l.texture = s->texture().get();
    l.uv = s->uvRect();
    if (m_type == Type::Sliced) {
        const float w = static_cast<float>(l.texture->width()), h = static_cast<float>(l.texture->height());
        l.border = m_border;
        // UVs are fractions of the whole texture, not of the sprite's part: a border of 16 in a
        // texture 64 wide is 0.25.
        l.uvBorder = {m_border.left / w, m_border.right / w, m_border.top / h, m_border.bottom / h};
        l.sliced = true;
    }
    return l;
}

void Image::Populate(UiMesh& mesh, const GraphicEntry& where) {
    const Rect& r = where.rect;
    const Color color = drawColor();
    const Layout l = MakeLayout();
    if (m_cornerRadius > 0 && m_shadow > 0) {
        const float s = m_shadow;
        const Padding border{m_cornerRadius + s, m_cornerRadius + s, m_cornerRadius + s, m_cornerRadius + s};
        // Grown and shifted down: a shadow of 10 reaches 13.5 below the panel, 6.5 above and 10 to
        // each side.
        const Rect shadow{r.x - s, r.y - s * 1.35f, r.width + 2 * s, r.height + 2 * s};
        // An opaque panel covers this middle, so it need not be drawn. For a 200 by 100 panel at
        // the origin with radius 10 and shadow 10, it spans y from 6.5 to 86.5, within the solid
        // column's 0.625 to 99.375.
        const bool hidden =
            color.a >= 1 && Inside(UiMesh::MiddleSlice(shadow, border), SolidPart(r, l.border));
        mesh.AddSliced(ShadowTexture(), shadow, {0, 0, 1, 1}, border, l.uvBorder,
                       Color(0, 0, 0, 0.35f * color.a),
                       hidden ? UiMesh::Middle::Hidden : UiMesh::Middle::Textured);
    }
    if (l.sliced)
        mesh.AddSliced(l.texture, r, l.uv, l.border, l.uvBorder, color,
                       m_cornerRadius > 0 ? UiMesh::Middle::Solid : UiMesh::Middle::Textured);
    else
        mesh.AddQuad(l.texture, r, l.uv, color);
}

bool Image::HitTest(Vector2 local, const Rect& rect) const {
    if (!RectTransformUtility::Contains(rect, local)) return false;
    if (m_alphaHitTest <= 0) return true;
    const Layout l = MakeLayout();
    if (!l.texture || l.texture->isRenderTarget() || l.texture->pixels().empty()) return true;
    const Padding b = UiMesh::FitBorder(l.border, rect.width, rect.height);
    const float u = SliceCoord(local.x, rect.x, rect.width, b.left, b.right, l.uv.x, l.uv.width,
                               l.uvBorder.left, l.uvBorder.right);
    const float v = SliceCoord(local.y, rect.y, rect.height, b.bottom, b.top, l.uv.y, l.uv.height,
                               l.uvBorder.bottom, l.uvBorder.top);
    const int w = l.texture->width(), h = l.texture->height();
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1);
    // The texture's own alpha decides, without the graphic's colour or fade. At a threshold of
    // 0.5, 128 takes the hit and 127 does not.
    const uint8_t alpha = l.texture->pixels()[static_cast<size_t>((y * w + x) * 4 + 3)];
    return static_cast<float>(alpha) / 255.0f >= m_alphaHitTest;
}

void RawImage::Populate(UiMesh& mesh, const GraphicEntry& where) {
    if (m_texture) mesh.AddQuad(m_texture.get(), where.rect, m_uvRect, drawColor());
}

BG_REGISTER_COMPONENT(Image, Graphic, BG_FIELD(m_sprite), BG_FIELD(m_type), BG_FIELD(m_border),
                      BG_FIELD(m_cornerRadius), BG_FIELD(m_shadow))
BG_REGISTER_COMPONENT(RawImage, Graphic)

}  // namespace bg
