/*
 * Collects interface quads as instances and draws them in as few batches as their order allows.
 * UiMesh places each quad by the current entry, cuts it to the clip rectangle and appends it;
 * nine-slice panels are built from the same quads. UiPicture records each frame's mesh and
 * compares it with the previous one. A changed interface is replayed to the screen, while an
 * unchanged one is drawn into a texture that later frames lay over the screen. SetPlacement must
 * come before the quads it applies to.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace bg {
namespace {

// The part [lo, hi] (fractions of the span a..b) that lies within [min, max]; false when none does.
bool ClipSpan(float a, float b, float min, float max, float& lo, float& hi) {
    // No length to divide by; lo and hi keep the caller's values, which AddQuad sets to 0 and 1.
    if (a == b) return a >= min && a <= max;
    // For a = 10, b = 110 and limits 0..60 the part is 0..0.5. With a and b exchanged the
    // fractions come out as 1 and 0.5, hence the swap below.
    float t0 = (std::clamp(std::min(a, b), min, max) - a) / (b - a);
    float t1 = (std::clamp(std::max(a, b), min, max) - a) / (b - a);
    if (t0 > t1) std::swap(t0, t1);
    lo = t0;
    hi = t1;
    return hi > lo;
}

DrawState QuadState(const Texture* texture, bool opaque) {
    // The static handles keep the mesh and the white texture alive, since DrawState takes plain
    // pointers to them.
    static const auto quad = Mesh::Primitive("SpriteQuad");
    static const auto white = Texture::Load("White");
    DrawState s;
    s.mesh = quad.get();
    s.texture = texture ? texture : white.get();
    s.lit = false;
    s.blend = opaque ? BlendMode::Opaque : BlendMode::Alpha;
    s.depthTest = false;
    s.depthWrite = false;
    s.cullBackFaces = false;
    return s;
}

// Over the screen without clearing it, or into a target cleared to transparent black.
PassInfo OverlayPass(int width, int height, const RenderTexture* target) {
    PassInfo pass;
    pass.target = target;
    pass.width = width;
    pass.height = height;
    pass.clearColor = target != nullptr;
    pass.clearDepth = false;
    pass.background = Color(0, 0, 0, 0);
    pass.viewProjection = Matrix4x4::Ortho(static_cast<float>(width), static_cast<float>(height));
    return pass;
}

}  // namespace

void UiMesh::Clear() {
    m_instances.clear();
    m_batches.clear();
}

void UiMesh::AddQuad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color,
                     bool opaque) {
    if (local.width == 0 || local.height == 0 || color.a <= 0) return;
    Rect l = local, u = uv;
    const Affine2D& m = m_where.toScreen;
    // Cutting by fractions needs the quad's sides to run along the screen axes; for a turned quad
    // the clipped part would not be a rectangle in local units.
    if (m_where.clip && m.axisAligned()) {
        const Rect& c = *m_where.clip;
        const Vector2 s0 = m.Apply({l.x, l.y}), s1 = m.Apply({l.x + l.width, l.y + l.height});
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (!ClipSpan(s0.x, s1.x, c.x, c.x + c.width, x0, x1) ||
            !ClipSpan(s0.y, s1.y, c.y, c.y + c.height, y0, y1))
            return;
        l = {local.x + x0 * local.width, local.y + y0 * local.height, (x1 - x0) * local.width,
             (y1 - y0) * local.height};
        // The texture is cut by the same fractions, so the picture does not shift or squeeze: if
        // the right half is clipped off, the left half of `uv` remains.
        u = {uv.x + x0 * uv.width, uv.y + y0 * uv.height, (x1 - x0) * uv.width, (y1 - y0) * uv.height};
    }
    InstanceData inst;
    const Vector2 centre = m.Apply({l.x + l.width * 0.5f, l.y + l.height * 0.5f});
    // The quad's two edges on screen become the matrix columns and its centre the translation,
    // which places a unit quad centred on the origin. Cover reads the bounds back from these same
    // entries.
    const Vector2 ax = m.ApplyVector({l.width, 0}), ay = m.ApplyVector({0, l.height});
    inst.model = Matrix4x4::identity;
    inst.model(0, 0) = ax.x;
    inst.model(1, 0) = ax.y;
    inst.model(0, 1) = ay.x;
    inst.model(1, 1) = ay.y;
    inst.model(0, 3) = centre.x;
    inst.model(1, 3) = centre.y;
    inst.color = color;
    inst.uvRect[0] = u.x;
    inst.uvRect[1] = u.y;
    inst.uvRect[2] = u.width;
    inst.uvRect[3] = u.height;
    DrawState state = QuadState(texture, opaque);
    // Just the last batch is looked at, so that draw order holds: textures A, B, A make three
    // batches. Comparing texture and blend is enough, as QuadState sets the other fields the same
    // for every quad.
    if (m_batches.empty() || m_batches.back().state.texture != state.texture ||
        m_batches.back().state.blend != state.blend)
        m_batches.push_back({state, static_cast<uint32_t>(m_instances.size()), 0});
    m_instances.push_back(inst);
    ++m_batches.back().count;
}

Padding UiMesh::FitBorder(const Padding& b, float width, float height) {
    // One factor serves all four sides. Borders of 30 left and 30 right in a width of 40 give 40 /
    // 60, so each becomes 20 and top and bottom shrink by the same two thirds.
    float fit = 1;
    if (b.left + b.right > width) fit = std::min(fit, width / (b.left + b.right));
    if (b.top + b.bottom > height) fit = std::min(fit, height / (b.top + b.bottom));
    return {b.left * fit, b.right * fit, b.top * fit, b.bottom * fit};
}

Rect UiMesh::MiddleSlice(const Rect& local, const Padding& border) {
    const Padding b = FitBorder(border, local.width, local.height);
    return {local.x + b.left, local.y + b.bottom, local.width - b.left - b.right,
            local.height - b.bottom - b.top};
}

void UiMesh::AddSliced(const Texture* texture, const Rect& local, const Rect& uv, const Padding& border,
                       const Padding& uvBorder, const Color& color, Middle middle) {
    // Only the drawn border shrinks. The texture border below keeps its full size, so a whole
    // corner of the texture is squeezed into the smaller slice.
    const Padding b = FitBorder(border, local.width, local.height);
    const float xs[4] = {local.x, local.x + b.left, local.x + local.width - b.right, local.x + local.width};
    const float ys[4] = {local.y, local.y + b.bottom, local.y + local.height - b.top, local.y + local.height};
    const float us[4] = {uv.x, uv.x + uvBorder.left, uv.x + uv.width - uvBorder.right, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + uvBorder.bottom, uv.y + uv.height - uvBorder.top, uv.y + uv.height};
    // The slices do not overlap, so the middle may go first: a large panel's middle then needs neither
    // a texture read nor a blend per pixel.
    if (middle == Middle::Solid)
        AddQuad(nullptr, {xs[1], ys[1], xs[2] - xs[1], ys[2] - ys[1]}, {0, 0, 1, 1}, color, color.a >= 1);
    // Rows run from bottom to top. Slices of zero width or height, as with a border of 0, are
    // dropped by AddQuad.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (middle == Middle::Textured || row != 1 || col != 1)
                AddQuad(texture, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                        {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color);
}

void UiMesh::Submit(RenderBackend& backend, int width, int height, const RenderTexture* target) const {
    // No pass is opened for an empty mesh, so a target would not be cleared either.
    if (m_instances.empty()) return;
    backend.BeginPass(OverlayPass(width, height, target));
    backend.SetInstances(m_instances);
    for (const Batch& b : m_batches)
        backend.Draw(b.state, b.first, b.count);
}

void UiPicture::Submit(const UiMesh& mesh, RenderBackend& backend, int width, int height) {
    // Drawing into the record gives the picture to compare. After the swap m_last holds this
    // frame, ready for the replay below and for the next frame's comparison.
    m_fresh.Clear();
    mesh.Submit(m_fresh, width, height);
    const bool same = m_fresh.SamePicture(m_last);
    std::swap(m_fresh, m_last);
    // A camera's target (a preview) may change every frame without a new version.
    const bool live = std::any_of(mesh.batches().begin(), mesh.batches().end(), [](const UiMesh::Batch& b) {
        return b.state.texture && b.state.texture->isRenderTarget();
    });
    // On a change the interface goes straight to the screen. Clearing m_drawn makes the first
    // unchanged frame after it redraw the picture; the frames that follow reuse it.
    if (!same || live || mesh.instances().empty()) {
        m_drawn = false;
        m_last.Replay(backend);  // this frame's recording, made above
        return;
    }
    if (!m_drawn || !m_picture || m_picture->width() != width || m_picture->height() != height) {
        if (!m_picture || m_picture->width() != width || m_picture->height() != height) {
            m_picture = std::make_shared<RenderTexture>(width, height, 0);
            // Laid over the screen texel for pixel.
            m_picture->filter = Texture::Filter::Nearest;
            m_picture->wrap = Texture::Wrap::Clamp;
        }
        // Opens a pass of its own on the picture, so it has to finish before the screen pass below
        // begins.
        mesh.Submit(backend, width, height, m_picture.get());
        Cover(mesh, width, height);
        m_drawn = true;
    }
    backend.BeginPass(OverlayPass(width, height, nullptr));
    backend.SetInstances(m_cover);
    DrawState state = QuadState(m_picture.get(), false);
    // The picture's colours are already multiplied by their coverage. White at alpha 0.5 is stored
    // as 0.5; ordinary alpha blending would multiply again and add just 0.25.
    state.blend = BlendMode::Premultiplied;
    backend.Draw(state, 0, static_cast<uint32_t>(m_cover.size()));
}

void UiPicture::Cover(const UiMesh& mesh, int width, int height) {
    // Whole pixels, a pixel wider on each side for what filtering spreads.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const InstanceData& i : mesh.instances()) {
        // Half the extent of the quad's bounding box: both edges count, since a turned quad's
        // height also reaches sideways.
        const float hx = (std::abs(i.model(0, 0)) + std::abs(i.model(0, 1))) * 0.5f;
        const float hy = (std::abs(i.model(1, 0)) + std::abs(i.model(1, 1))) * 0.5f;
        const float cx = i.model(0, 3), cy = i.model(1, 3);
        Box b{std::max(0.0f, std::floor(cx - hx) - 1), std::max(0.0f, std::floor(cy - hy) - 1),
              std::min(static_cast<float>(width), std::ceil(cx + hx) + 1),
              std::min(static_cast<float>(height), std::ceil(cy + hy) + 1)};
        // Quads wholly off the screen are left with no area after the clamping and are skipped.
        if (b.x1 > b.x0 && b.y1 > b.y0) boxes.push_back(b);
    }
    // Overlapping boxes become the box around both, until none overlap: a pixel is then laid once.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < boxes.size(); ++a) {
            for (size_t b = a + 1; b < boxes.size(); ++b) {
                Box& p = boxes[a];
                const Box& q = boxes[b];
                // Boxes that merely touch stay apart: their edges are whole pixels, so they share
                // none.
                if (p.x0 >= q.x1 || q.x0 >= p.x1 || p.y0 >= q.y1 || q.y0 >= p.y1) continue;
                p = {std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
                // The last box fills the gap, and stepping b back makes the loop test it as well.
                boxes[b] = boxes.back();
                boxes.pop_back();
                merged = true;
                --b;
            }
        }
    }
    m_cover.clear();
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Box& b : boxes) {
        InstanceData quad;
        quad.model = Matrix4x4::identity;
        quad.model(0, 0) = b.x1 - b.x0;
        quad.model(1, 1) = b.y1 - b.y0;
        quad.model(0, 3) = (b.x0 + b.x1) * 0.5f;
        quad.model(1, 3) = (b.y0 + b.y1) * 0.5f;
        // Position over screen size, so each texel lands on its own pixel: a box from 100 to 300
        // on a screen 800 wide reads from 0.125 over a width of 0.25.
        quad.uvRect[0] = b.x0 / w;
        quad.uvRect[1] = b.y0 / h;
        quad.uvRect[2] = (b.x1 - b.x0) / w;
        quad.uvRect[3] = (b.y1 - b.y0) / h;
        m_cover.push_back(quad);
    }
}

}  // namespace bg
