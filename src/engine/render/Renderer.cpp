#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace bg {
namespace {

Renderer* s_instance = nullptr;
int s_stageHolds = 0;

// Towards the light: from the upper left and a little from the viewer's side, so that the faces a
// default camera sees are lit differently (top brightest, left and front next, right darkest).
const Vector3 kToLight = Vector3(-0.5f, 0.85f, -0.35f).normalized();
constexpr Color kLightColor{0.52f, 0.50f, 0.47f, 1};
constexpr Color kAmbientSky{0.55f, 0.57f, 0.61f, 1};
constexpr Color kAmbientGround{0.46f, 0.44f, 0.42f, 1};
constexpr float kShadowAlpha = 0.38f;
constexpr float kShadowFadeHeight = 2.5f;  // a shadow fades out over this height of its caster
constexpr float kShadowSpread = 1.25f;     // of the caster's footprint
constexpr float kOnGround = 1e-4f;         // how far above the ground plane a thing still lies on it
constexpr float kLongBox = 1.5f;           // a box longer than this is cut into pieces for its order
constexpr float kMaxCuts = 4096;
constexpr float kHostSize = 3;        // times the volume of a part it hosts, at least
constexpr float kSameMiddle = 1e-3f;  // apart, two parts share their middle

Matrix4x4 LocalToWorld(const Transform& t) {
    Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

float ColumnLength(const Matrix4x4& m, int col) {
    return m.GetColumn3(col).magnitude();
}

// The world's axis-aligned box around `mesh` placed by `model`.
void WorldBox(const Matrix4x4& model, const Mesh& mesh, Vector3& lo, Vector3& hi) {
    const Vector3 c = (mesh.boundsMin() + mesh.boundsMax()) * 0.5f;
    const Vector3 h = (mesh.boundsMax() - mesh.boundsMin()) * 0.5f;
    const Vector3 centre = model.MultiplyPoint3x4(c);
    Vector3 half;
    for (int i = 0; i < 3; ++i)
        half[i] = std::abs(model(i, 0)) * h.x + std::abs(model(i, 1)) * h.y + std::abs(model(i, 2)) * h.z;
    lo = centre - half;
    hi = centre + half;
}

// Planes of the view volume as (a, b, c, d) with a x + b y + c z + d >= 0 inside.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Matrix4x4& vp) {
        for (int i = 0; i < 3; ++i) {
            for (int s = 0; s < 2; ++s) {
                const float sign = s == 0 ? 1.0f : -1.0f;
                float* p = planes[i * 2 + s];
                for (int c = 0; c < 4; ++c)
                    p[c] = vp(3, c) + sign * vp(i, c);
                const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (float& v : std::span(p, 4))
                        v /= len;
            }
        }
    }
    bool Visible(const Vector3& c, float radius) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
        return true;
    }
};

void FillOrder(std::vector<uint32_t>& order, size_t n) {
    order.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        order[i] = i;
}

bool InMask(const Camera& camera, const SceneObject& go) {
    const int layer = go.layer();
    return layer >= 0 && layer < 32 && (camera.cullingMask() & (1u << layer)) != 0;
}

// The round unit shape a mesh is, at any of its levels of detail; None for the others.
ClipShape RoundShape(const Mesh* mesh) {
    static const std::pair<std::shared_ptr<const Mesh>, ClipShape> shapes[] = {
        {Mesh::Primitive("Sphere"), ClipShape::Sphere},
        {Mesh::Primitive("Cylinder"), ClipShape::Cylinder},
        {Mesh::Primitive("Capsule"), ClipShape::Capsule}};
    for (const auto& [top, shape] : shapes)
        for (const Mesh* m = top.get(); m; m = m->coarser.get())
            if (m == mesh) return shape;
    return ClipShape::None;
}

// In a round unit shape's own space: whether the way from e to p passes through it, p inside it
// included (so e == p asks whether p lies inside). The shaders ask the same per pixel.
bool Hides(ClipShape shape, Vector3 e, Vector3 p) {
    constexpr float kRadius2 = 0.249f;
    auto ball = [](const Vector3& e, const Vector3& d, const Vector3& c) {
        const float dd = Vector3::Dot(d, d);
        const float t = dd > 1e-12f ? Mathf::Clamp01(Vector3::Dot(c - e, d) / dd) : 0.0f;
        return (e - c + d * t).sqrMagnitude() < kRadius2;
    };
    auto rod = [](const Vector3& e, const Vector3& d, float h) {
        float t0 = 0, t1 = 1;
        if (std::abs(d.y) > 1e-6f) {
            const float a = (-h - e.y) / d.y, b = (h - e.y) / d.y;
            t0 = std::max(std::min(a, b), 0.0f);
            t1 = std::min(std::max(a, b), 1.0f);
        } else if (std::abs(e.y) > h) {
            return false;
        }
        const float dd = d.x * d.x + d.z * d.z;
        const float t = std::clamp(dd > 1e-12f ? -(e.x * d.x + e.z * d.z) / dd : 0.0f, t0, t1);
        const float x = e.x + d.x * t, z = e.z + d.z * t;
        return t0 <= t1 && x * x + z * z < kRadius2;
    };
    switch (shape) {
        case ClipShape::Sphere:
            return ball(e, p - e, Vector3());
        case ClipShape::Cylinder:
            return rod(e, p - e, 0.5f);
        case ClipShape::Capsule: {
            // A capsule of size (1, 2, 1): a rod between two balls.
            e.y *= 2;
            p.y *= 2;
            const Vector3 d = p - e;
            return rod(e, d, 0.5f) || ball(e, d, Vector3(0, 0.5f, 0)) || ball(e, d, Vector3(0, -0.5f, 0));
        }
        default:
            return false;
    }
}

bool SameState(const DrawState& a, const DrawState& b) {
    return CompareDrawStates(a, b) == 0;
}

void MaterialState(DrawState& s, const Material* mat, const Texture* texture) {
    s.texture = texture;
    const float uvScale = texture ? texture->uvScale : 1.0f;
    if (mat) {
        // A team colour in "_To" tints the material.
        s.color = mat->HasColor("_To") ? mat->color * mat->GetColor("_To") : mat->color;
        s.alt = mat->GetColor("_Alt");
        s.tiling = Vector2(mat->tiling.x * uvScale, mat->tiling.y * uvScale);
        s.emission = mat->emission;
        s.lit = mat->shader == Material::Shader::Lit;
        s.blend = mat->additive      ? BlendMode::Additive
                  : mat->transparent ? BlendMode::Alpha
                                     : BlendMode::Opaque;
    } else {
        s.tiling = Vector2(uvScale, uvScale);
    }
    s.depthWrite = s.blend == BlendMode::Opaque;
}

}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : m_backend(std::move(backend)) {
    if (!m_backend) m_backend = std::make_unique<NullBackend>();
    s_instance = this;
}

Renderer::~Renderer() {
    if (s_instance == this) s_instance = nullptr;
}

Renderer* Renderer::Instance() {
    return s_instance;
}

uint64_t Renderer::AddOverlay(Overlay overlay) {
    m_overlays.emplace_back(m_nextOverlay, std::move(overlay));
    return m_nextOverlay++;
}

void Renderer::RemoveOverlay(uint64_t id) {
    std::erase_if(m_overlays, [id](const auto& o) { return o.first == id; });
}

void Renderer::Render() {
    m_stats = {};
    if (!m_backend->drawsAnything()) return;
    Record();
    Show();
}

bool Renderer::RenderIfChanged() {
    m_stats = {};
    if (!m_backend->drawsAnything()) return false;
    Record();
    if (m_shownValid && !m_heldDirty && m_record.SamePicture(m_shown)) return false;
    Show();
    return true;
}

void Renderer::Show() {
    if (m_heldDirty) m_heldRecord.Replay(*m_backend);
    m_heldDirty = false;
    m_record.Replay(*m_backend);
    std::swap(m_record, m_shown);
    m_shownValid = true;
}

void Renderer::Record() {
    m_record.Clear();
    m_cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Held: the screen's cameras draw into the held picture only when their views changed.
    const bool held = s_stageHolds > 0;
    if (!held && m_heldStage) {
        m_heldStage.reset();
        m_heldViews.clear();
    }
    if (held && HeldViewsChanged()) {
        // Recorded apart, so that the frames after it compare equal to it when nothing else moves.
        std::swap(m_record, m_heldRecord);
        m_record.Clear();
        for (const Camera* camera : m_cameras)
            if (!camera->targetTexture()) RenderCamera(*camera, m_heldStage.get());
        std::swap(m_record, m_heldRecord);
        m_heldDirty = true;
    }
    bool screenCleared = false;
    for (const Camera* camera : m_cameras) {
        const bool toScreen = !camera->targetTexture();
        screenCleared |= toScreen;
        if (!toScreen || !held) RenderCamera(*camera, camera->targetTexture().get());
    }
    if (held && screenCleared) {
        ShowHeldStage();
    } else if (!screenCleared) {
        // No camera draws to the screen: show a clean background instead of stale pixels.
        PassInfo pass;
        pass.width = Screen::width();
        pass.height = Screen::height();
        m_record.BeginPass(pass);
        ++m_stats.passes;
    }
    for (const auto& [id, overlay] : m_overlays)
        overlay(m_record, Screen::width(), Screen::height());
}

void Renderer::AddStageHold() {
    ++s_stageHolds;
}

void Renderer::RemoveStageHold() {
    if (s_stageHolds > 0) --s_stageHolds;
}

bool Renderer::stageHeld() {
    return s_stageHolds > 0;
}

bool Renderer::HeldViewsChanged() {
    m_views.clear();
    for (const Camera* camera : m_cameras)
        if (!camera->targetTexture())
            m_views.push_back({camera, camera->projectionMatrix() * camera->worldToCameraMatrix(),
                               camera->backgroundColor(), static_cast<int>(camera->clearFlags())});
    const int w = Screen::width(), h = Screen::height();
    const uint64_t changes = MeshRenderer::enabledChanges() + SpriteRenderer::enabledChanges();
    if (m_heldStage && m_heldStage->width() == w && m_heldStage->height() == h && m_views == m_heldViews &&
        changes == m_heldChanges)
        return false;
    m_heldChanges = changes;
    if (!m_heldStage || m_heldStage->width() != w || m_heldStage->height() != h)
        m_heldStage = std::make_shared<RenderTexture>(w, h, 24);
    m_heldViews = m_views;
    return true;
}

void Renderer::ShowHeldStage() {
    static const auto quad = Mesh::Primitive("SpriteQuad");
    const auto width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    PassInfo pass;
    pass.width = Screen::width();
    pass.height = Screen::height();
    pass.clearColor = false;  // the picture covers every pixel
    pass.viewProjection = Matrix4x4::Ortho(width, height);
    m_record.BeginPass(pass);
    ++m_stats.passes;
    InstanceData picture;
    picture.model = Matrix4x4::TRS(Vector3(width * 0.5f, height * 0.5f, 0), Quaternion::identity,
                                   Vector3(width, height, 1));
    m_record.SetInstances(std::span(&picture, 1));
    DrawState state;
    state.mesh = quad.get();
    state.texture = m_heldStage.get();
    state.lit = false;
    state.depthTest = false;
    state.depthWrite = false;
    state.cullBackFaces = false;
    m_record.Draw(state, 0, 1);
    ++m_stats.drawCalls;
    ++m_stats.instances;
}

void Renderer::RenderCamera(const Camera& camera, const RenderTexture* target) {
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform().position();
    m_eye = eye;
    m_opaque.clear();
    m_shadows.clear();
    m_transparent.clear();
    PassInfo pass;
    pass.target = target;
    pass.width = target ? target->width() : camera.pixelWidth();
    pass.height = target ? target->height() : camera.pixelHeight();
    CollectMeshes(camera, viewProjection, eye,
                  std::abs(camera.projectionMatrix()(1, 1)) * 0.5f * static_cast<float>(pass.height));
    CollectSprites(camera, viewProjection, eye);

    const bool depth = target ? target->depthBits() > 0 : m_backend->screenHasDepth();
    pass.clearColor = camera.clearFlags() == Camera::ClearFlags::SolidColor;
    pass.clearDepth = depth && camera.clearFlags() != Camera::ClearFlags::Nothing;
    pass.background = camera.backgroundColor();
    pass.viewProjection = viewProjection;
    pass.eye = eye;
    pass.toLight = kToLight;
    pass.lightColor = kLightColor;
    pass.ambientSky = kAmbientSky;
    pass.ambientGround = kAmbientGround;
    m_record.BeginPass(pass);
    ++m_stats.passes;
    if (depth)
        SortAndSubmit();
    else
        PaintFarToNear(pass);
}

void Renderer::CollectMeshes(const Camera& camera, const Matrix4x4& viewProjection, const Vector3& eye,
                             float pixelScale) {
    const Frustum frustum(viewProjection);
    for (const MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        if (!InMask(camera, r->gameObject())) continue;
        const Mesh* mesh = r->resolvedMesh();
        if (!mesh) continue;
        const Matrix4x4 model =
            LocalToWorld(r->transform()) * Matrix4x4::Translate(r->offset()) * Matrix4x4::Scale(r->size());
        if (r->castShadow()) AddShadow(model);
        const Vector3 centre = model.GetColumn3(3);
        const float scale =
            std::max({ColumnLength(model, 0), ColumnLength(model, 1), ColumnLength(model, 2)});
        if (!frustum.Visible(centre, mesh->boundingRadius() * scale)) {
            ++m_stats.culled;
            continue;
        }
        const float w = viewProjection(3, 0) * centre.x + viewProjection(3, 1) * centre.y +
                        viewProjection(3, 2) * centre.z + viewProjection(3, 3);
        const float pixelRadius = mesh->boundingRadius() * scale * pixelScale / std::max(w, 1e-3f);
        const Material* mat = r->drawMaterial();
        Item item;
        item.state.mesh = &mesh->ForPixelRadius(pixelRadius);
        MaterialState(item.state, mat, r->resolvedTexture());
        item.instance.model = model;
        item.instance.color = r->color();
        // A single-tone material's colour goes with the instance, so that materials that differ
        // only in colour share a draw (the product is the one the shader made).
        if (!item.state.texture || !item.state.texture->twoTone()) {
            item.instance.color = item.state.color * item.instance.color;
            item.state.color = Color::white;
        }
        item.sortingOrder = r->sortingOrder();
        item.distance = (centre - eye).sqrMagnitude();
        const Transform* parent = r->transform().parent();
        item.group = parent ? static_cast<const void*>(parent) : r;
        WorldBox(model, *mesh, item.lo, item.hi);
        (item.state.blend == BlendMode::Opaque ? m_opaque : m_transparent).push_back(item);
    }
    DropEnclosed(eye);
}

// What lies wholly inside an opaque box is never seen from outside it (the prizes under the walls):
// neither its triangles nor its pixels are worth the work.
void Renderer::DropEnclosed(const Vector3& eye) {
    static const auto box = Mesh::Primitive("Box");
    auto inside = [](const Vector3& lo, const Vector3& hi, const std::pair<Vector3, Vector3>& b) {
        return lo.x >= b.first.x && lo.y >= b.first.y && lo.z >= b.first.z && hi.x <= b.second.x &&
               hi.y <= b.second.y && hi.z <= b.second.z;
    };
    m_solids.clear();
    for (const Item& item : m_opaque) {
        const Matrix4x4& m = item.instance.model;
        const bool axisAligned =
            m(0, 1) == 0 && m(0, 2) == 0 && m(1, 0) == 0 && m(1, 2) == 0 && m(2, 0) == 0 && m(2, 1) == 0;
        // From inside, a box's faces are turned away and culled: it hides nothing.
        if (item.state.mesh == box.get() && item.state.cullBackFaces && axisAligned &&
            !inside(eye, eye, {item.lo, item.hi}))
            m_solids.emplace_back(item.lo, item.hi);
    }
    if (m_solids.empty()) return;
    auto enclosed = [&](const Item& item) {
        if (item.state.mesh == box.get() && item.state.blend == BlendMode::Opaque) return false;
        return std::any_of(m_solids.begin(), m_solids.end(),
                           [&](const auto& b) { return inside(item.lo, item.hi, b); });
    };
    const size_t before = m_opaque.size() + m_transparent.size();
    std::erase_if(m_opaque, enclosed);
    std::erase_if(m_transparent, enclosed);
    m_stats.culled += static_cast<uint32_t>(before - m_opaque.size() - m_transparent.size());
}

void Renderer::CollectSprites(const Camera& camera, const Matrix4x4& viewProjection, const Vector3& eye) {
    static const auto quad = Mesh::Primitive("SpriteQuad");
    const Frustum frustum(viewProjection);
    for (const SpriteRenderer* r : SpriteRenderer::enabledRenderers()) {
        if (!InMask(camera, r->gameObject())) continue;
        const auto& sprite = r->sprite();
        if (!sprite || !sprite->texture()) continue;
        const Matrix4x4 model =
            LocalToWorld(r->transform()) * Matrix4x4::Scale(Vector3(r->size().x, r->size().y, 1));
        const Vector3 centre = model.GetColumn3(3);
        if (!frustum.Visible(
                centre, quad->boundingRadius() * std::max(ColumnLength(model, 0), ColumnLength(model, 1)))) {
            ++m_stats.culled;
            continue;
        }
        Item item;
        item.state.mesh = quad.get();
        item.state.texture = sprite->texture().get();
        item.state.lit = false;
        item.state.blend = BlendMode::Alpha;
        item.state.depthWrite = false;
        item.state.cullBackFaces = false;
        const Rect& uv = sprite->uvRect();
        item.instance.model = model;
        item.instance.color = r->color();
        item.instance.uvRect[0] = r->flipX() ? uv.x + uv.width : uv.x;
        item.instance.uvRect[1] = r->flipY() ? uv.y + uv.height : uv.y;
        item.instance.uvRect[2] = r->flipX() ? -uv.width : uv.width;
        item.instance.uvRect[3] = r->flipY() ? -uv.height : uv.height;
        item.sortingOrder = r->sortingOrder();
        item.distance = (centre - eye).sqrMagnitude();
        m_transparent.push_back(item);
    }
}

void Renderer::AddShadow(const Matrix4x4& model) {
    static const auto quad = Mesh::Primitive("Quad");
    static const auto blob = Texture::Load("Blob");
    const Vector3 centre = model.GetColumn3(3);
    const float bottom = centre.y - ColumnLength(model, 1) * 0.5f - kShadowPlaneY;
    const float fade = 1.0f - Mathf::Clamp01(bottom / kShadowFadeHeight);
    if (fade <= 0) return;
    Item item;
    item.state.mesh = quad.get();
    item.state.texture = blob.get();
    item.state.color = Color::black;
    item.state.lit = false;
    item.state.blend = BlendMode::Alpha;
    item.state.depthWrite = false;
    const float w = std::max(ColumnLength(model, 0), ColumnLength(model, 2)) * kShadowSpread;
    // Just above the ground, so that it wins the depth test against it without fighting.
    item.instance.model = Matrix4x4::TRS(Vector3(centre.x, kShadowPlaneY + 0.01f, centre.z),
                                         Quaternion::identity, Vector3(w, 1, w));
    item.instance.color = Color(1, 1, 1, kShadowAlpha * fade);
    m_shadows.push_back(item);
}

void Renderer::SortAndSubmit() {
    FillOrder(m_opaqueOrder, m_opaque.size());
    FillOrder(m_shadowOrder, m_shadows.size());
    FillOrder(m_transparentOrder, m_transparent.size());
    // Opaque: by texture, mesh and the rest of the state, so that equal states sit together and
    // become one draw whichever material object they came from; front to back within a draw.
    std::sort(m_opaqueOrder.begin(), m_opaqueOrder.end(), [this](uint32_t a, uint32_t b) {
        const int c = CompareDrawStates(m_opaque[a].state, m_opaque[b].state);
        if (c != 0) return c < 0;
        return m_opaque[a].distance != m_opaque[b].distance ? m_opaque[a].distance < m_opaque[b].distance
                                                            : a < b;
    });
    // Transparent: by sorting order, then back to front.
    std::sort(m_transparentOrder.begin(), m_transparentOrder.end(), [this](uint32_t a, uint32_t b) {
        const Item& x = m_transparent[a];
        const Item& y = m_transparent[b];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        if (x.distance != y.distance) return x.distance > y.distance;
        return a < b;
    });
    m_instances.clear();
    m_batches.clear();
    Submit(m_opaqueOrder, m_opaque);
    // Draws whose nearest instance is nearer go first: what they hide is then never shaded, which
    // is most of a software renderer's cost (the ground, far away in the middle, comes last).
    std::sort(m_batches.begin(), m_batches.end(),
              [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    Submit(m_shadowOrder, m_shadows);
    Submit(m_transparentOrder, m_transparent);
    DrawBatches();
}

// Without a depth buffer the view is painted in an order that needs none: what lies on the ground
// (the ground itself, then the blob shadows on it) first, then everything else far to near by the
// distance of its middle from the eye, lower first at the same distance (a block's top after its
// body). Things a camera looks down on hide only what is farther; transparent things blend over
// what lies behind them as they come. A box much longer than a cell (a border) is cut into pieces
// of a cell or so, each in its place: its middle says nothing about where it lies in front.
void Renderer::PaintFarToNear(const PassInfo& pass) {
    m_painted.clear();
    for (std::vector<Item>* list : {&m_opaque, &m_transparent})
        for (const Item& item : *list) {
            if (item.hi.y <= kShadowPlaneY + kOnGround || !CutLongBox(item)) m_painted.push_back(item);
        }
    const auto first = static_cast<uint32_t>(m_painted.size());
    m_painted.insert(m_painted.end(), m_shadows.begin(), m_shadows.end());
    for (Item& item : m_painted) {
        item.state.depthTest = false;
        item.state.depthWrite = false;
        item.paintDistance = item.distance;
        if (item.hi.y <= kShadowPlaneY + kOnGround) item.group = nullptr;
    }
    PlaceParts();
    FillOrder(m_paintedOrder, m_painted.size());
    std::erase_if(m_paintedOrder,
                  [&](uint32_t i) { return m_painted[i].enclosed || m_painted[i].host >= 0; });
    auto tier = [&](uint32_t i) {
        if (i >= first) return 1;  // a shadow
        const Item& item = m_painted[i];
        return item.state.blend == BlendMode::Opaque && item.hi.y <= kShadowPlaneY + kOnGround ? 0 : 2;
    };
    std::sort(m_paintedOrder.begin(), m_paintedOrder.end(), [&](uint32_t a, uint32_t b) {
        const int ta = tier(a), tb = tier(b);
        if (ta != tb) return ta < tb;
        return PaintedBefore(m_painted[a], m_painted[b], a, b);
    });
    OrderParts();
    // Among transparent things that come one after another, the sorting order decides.
    auto transparent = [&](uint32_t i) {
        return tier(i) == 2 && m_painted[i].state.blend != BlendMode::Opaque;
    };
    for (auto it = m_paintedOrder.begin(); it != m_paintedOrder.end();) {
        auto end = std::find_if_not(it, m_paintedOrder.end(), transparent);
        std::stable_sort(it, end, [&](uint32_t a, uint32_t b) {
            return m_painted[a].sortingOrder < m_painted[b].sortingOrder;
        });
        it = end == m_paintedOrder.end() ? end : end + 1;
    }
    PlaceDecorations();
    BatchPainted(pass);
    DrawBatches();
}

// A thing may join an earlier draw of its state as long as nothing drawn since covers the same part
// of the screen (told by tiles that keep the last draw that covered them): the order then still
// holds wherever two things overlap, with a draw per state and neighbourhood instead of per thing.
void Renderer::BatchPainted(const PassInfo& pass) {
    constexpr int kTile = 16;
    const int tilesX = std::max(1, (pass.width + kTile - 1) / kTile);
    const int tilesY = std::max(1, (pass.height + kTile - 1) / kTile);
    m_tiles.assign(static_cast<size_t>(tilesX) * tilesY, -1);
    m_batches.clear();
    m_latest.clear();
    m_placed.clear();
    const Matrix4x4& vp = pass.viewProjection;
    for (uint32_t index : m_paintedOrder) {
        const Item& item = m_painted[index];
        // The tiles its box covers on the screen; all of them where it reaches behind the eye.
        int x0 = 0, y0 = 0, x1 = tilesX - 1, y1 = tilesY - 1;
        float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
        bool behind = false;
        for (int corner = 0; corner < 8 && !behind; ++corner) {
            const Vector3 p((corner & 1) ? item.hi.x : item.lo.x, (corner & 2) ? item.hi.y : item.lo.y,
                            (corner & 4) ? item.hi.z : item.lo.z);
            const float w = vp(3, 0) * p.x + vp(3, 1) * p.y + vp(3, 2) * p.z + vp(3, 3);
            if (w < 1e-4f) {
                behind = true;
                break;
            }
            const float x = (vp(0, 0) * p.x + vp(0, 1) * p.y + vp(0, 2) * p.z + vp(0, 3)) / w;
            const float y = (vp(1, 0) * p.x + vp(1, 1) * p.y + vp(1, 2) * p.z + vp(1, 3)) / w;
            lx = std::min(lx, x);
            hx = std::max(hx, x);
            ly = std::min(ly, y);
            hy = std::max(hy, y);
        }
        if (!behind) {
            auto tile = [](float ndc, int size, int tiles) {
                const float pixel = (ndc * 0.5f + 0.5f) * static_cast<float>(size);
                return static_cast<int>(
                    std::clamp(std::floor(pixel / kTile), -1.0f, static_cast<float>(tiles)));
            };
            x0 = std::max(tile(lx, pass.width, tilesX) - 1, 0);
            x1 = std::min(tile(hx, pass.width, tilesX) + 1, tilesX - 1);
            y0 = std::max(tile(ly, pass.height, tilesY) - 1, 0);
            y1 = std::min(tile(hy, pass.height, tilesY) + 1, tilesY - 1);
        }
        int last = -1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                last = std::max(last, m_tiles[static_cast<size_t>(y) * tilesX + x]);
        int batch = -1;
        for (auto& [state, latest] : m_latest)
            if (SameState(*state, item.state)) {
                if (latest >= last) batch = latest;
                break;
            }
        if (batch < 0) {
            batch = static_cast<int>(m_batches.size());
            m_batches.push_back({&item.state, 0, 0, item.distance});
            auto it = std::find_if(m_latest.begin(), m_latest.end(),
                                   [&](const auto& l) { return SameState(*l.first, item.state); });
            if (it == m_latest.end())
                m_latest.emplace_back(&item.state, batch);
            else
                it->second = batch;
        }
        ++m_batches[static_cast<size_t>(batch)].count;
        m_placed.emplace_back(batch, index);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_tiles[static_cast<size_t>(y) * tilesX + x] = batch;
    }
    // A stable sort keeps each draw's things in their order.
    std::stable_sort(m_placed.begin(), m_placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_instances.clear();
    uint32_t first = 0;
    for (Batch& b : m_batches) {
        b.first = first;
        first += b.count;
    }
    for (const auto& [batch, index] : m_placed)
        m_instances.push_back(m_painted[index].instance);
}

bool Renderer::PaintedBefore(const Item& a, const Item& b, uint32_t ia, uint32_t ib) {
    if (a.paintDistance != b.paintDistance) return a.paintDistance > b.paintDistance;
    if (a.group != b.group) return std::less<const void*>{}(a.group, b.group);
    if (a.part != b.part) return b.part;
    if (a.distance != b.distance) return a.distance > b.distance;
    const float ya = a.instance.model(1, 3), yb = b.instance.model(1, 3);
    if (ya != yb) return ya < yb;
    return ia < ib;
}

// A thing made of parts (a block with its rims and bands, a bomb) takes its place in the order by
// its body, the largest opaque box among the parts, which goes first; the other parts follow, and
// what of them lies inside the body (or a box lying on it) is left out, as the body would hide it.
// What stands in another thing's column below its top (a prize under a block) is hidden in it.
void Renderer::PlaceParts() {
    static const auto box = Mesh::Primitive("Box");
    auto volume = [](const Matrix4x4& m) {
        return ColumnLength(m, 0) * ColumnLength(m, 1) * ColumnLength(m, 2);
    };
    auto isBox = [&](const Item& item) {
        return item.state.mesh == box.get() && item.state.blend == BlendMode::Opaque;
    };
    auto overlap = [](const Item& a, const Item& b) {
        return a.lo.x < b.hi.x && a.hi.x > b.lo.x && a.lo.y < b.hi.y && a.hi.y > b.lo.y && a.lo.z < b.hi.z &&
               a.hi.z > b.lo.z;
    };
    auto within = [](const Item& a, const Item& b) {  // a's footprint within b's
        return a.lo.x >= b.lo.x && a.hi.x <= b.hi.x && a.lo.z >= b.lo.z && a.hi.z <= b.hi.z;
    };
    auto cell = [](float x, float z) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(std::floor(x)))) << 32) |
               static_cast<uint32_t>(static_cast<int32_t>(std::floor(z)));
    };
    // The rows of the matrix that takes the box lo..hi to the unit box around the origin.
    auto clipTo = [](Item& item, const Vector3& lo, const Vector3& hi) {
        item.state.clip = ClipShape::Box;
        std::fill(std::begin(item.instance.clip), std::end(item.instance.clip), 0.0f);
        for (int r = 0; r < 3; ++r) {
            const float size = std::max(hi[r] - lo[r], 1e-6f);
            item.instance.clip[r * 4 + r] = 1 / size;
            item.instance.clip[r * 4 + 3] = -(lo[r] + hi[r]) * 0.5f / size;
        }
    };
    // The rows of a world-to-shape matrix into the unit shape around the origin.
    auto clipBy = [](Item& item, ClipShape shape, const Matrix4x4& toShape) {
        item.state.clip = shape;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                item.instance.clip[r * 4 + c] = toShape(r, c);
    };
    // The parts of each thing in turn, its decorations left out unless asked for.
    auto groups = [&](bool decorations, auto&& each) {
        m_groups.clear();
        for (uint32_t i = 0; i < m_painted.size(); ++i)
            if (m_painted[i].group && (decorations || m_painted[i].host < 0))
                m_groups.emplace_back(m_painted[i].group, i);
        std::sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) {
            return std::less<const void*>{}(a.first, b.first) || (a.first == b.first && a.second < b.second);
        });
        for (size_t begin = 0; begin < m_groups.size();) {
            size_t end = begin + 1;
            while (end < m_groups.size() && m_groups[end].first == m_groups[begin].first)
                ++end;
            each(begin, end);
            begin = end;
        }
    };
    // A part whose inner side (its middle moved its thickness towards the other's) lies in a round
    // part of its thing several times its size (an eye on a body, a pupil on the eye) decorates the
    // smallest such: it is drawn right after it, less what that part hides from the eye.
    groups(true, [&](size_t begin, size_t end) {
        for (size_t g = begin; g < end; ++g) {
            Item& item = m_painted[m_groups[g].second];
            const Matrix4x4& m = item.instance.model;
            const Vector3 c = m.GetColumn3(3);
            const float reach = std::min({ColumnLength(m, 0), ColumnLength(m, 1), ColumnLength(m, 2)});
            float best = std::numeric_limits<float>::infinity();
            for (size_t h = begin; h < end; ++h) {
                const Item& host = m_painted[m_groups[h].second];
                const float size = volume(host.instance.model);
                const ClipShape shape = RoundShape(host.state.mesh);
                const Vector3 toHost = host.instance.model.GetColumn3(3) - c;
                const float length = toHost.magnitude();
                // One around the same middle needs only be larger (a coin's face on the coin).
                const float least = length < kSameMiddle ? 1.0f : kHostSize;
                if (h == g || shape == ClipShape::None || host.state.blend != BlendMode::Opaque ||
                    size <= least * volume(m) || size >= best)
                    continue;
                const Vector3 inner = length > reach ? c + toHost * (reach / length) : c + toHost;
                const Vector3 at = host.instance.model.inverse().MultiplyPoint3x4(inner);
                if (!Hides(shape, at, at)) continue;
                best = size;
                item.host = static_cast<int32_t>(m_groups[h].second);
            }
        }
    });
    auto runs = [&](auto&& each) {
        groups(false, [&](size_t begin, size_t end) {
            Item* body = nullptr;
            Item* glass = nullptr;
            float top = -std::numeric_limits<float>::infinity();
            for (size_t g = begin; g < end; ++g) {
                Item& item = m_painted[m_groups[g].second];
                top = std::max(top, item.hi.y);
                if (item.state.mesh != box.get()) continue;
                Item*& largest = isBox(item) ? body : glass;
                if (!largest || volume(item.instance.model) > volume(largest->instance.model))
                    largest = &item;
            }
            // A see-through block (ice) hides nothing it holds.
            const bool seeThrough =
                glass && (!body || volume(glass->instance.model) > volume(body->instance.model));
            if (seeThrough) body = glass;
            if (body) each(*body, seeThrough, top, begin, end);
        });
    };
    m_bodies.clear();
    runs([&](Item& body, bool, float top, size_t, size_t) {
        body.top = top;
        m_bodies.emplace_back(cell((body.lo.x + body.hi.x) * 0.5f, (body.lo.z + body.hi.z) * 0.5f),
                              static_cast<uint32_t>(&body - m_painted.data()));
    });
    std::sort(m_bodies.begin(), m_bodies.end());
    for (Item& item : m_painted) {
        if (!item.group) continue;
        const Vector3 c = item.instance.model.GetColumn3(3);
        const uint64_t key = cell(c.x, c.z);
        for (auto it = std::lower_bound(m_bodies.begin(), m_bodies.end(), std::make_pair(key, uint32_t{0}));
             it != m_bodies.end() && it->first == key; ++it) {
            const Item& body = m_painted[it->second];
            if (body.group != item.group && c.x > body.lo.x && c.x < body.hi.x && c.z > body.lo.z &&
                c.z < body.hi.z && c.y > body.lo.y && c.y < body.top &&
                volume(item.instance.model) < volume(body.instance.model)) {
                item.group = body.group;
                item.hidden = true;
                item.host = -1;
                break;
            }
        }
    }
    runs([&](Item& body, bool seeThrough, float top, size_t begin, size_t end) {
        const bool axisAligned = body.instance.model(0, 1) == 0 && body.instance.model(0, 2) == 0 &&
                                 body.instance.model(1, 0) == 0 && body.instance.model(1, 2) == 0 &&
                                 body.instance.model(2, 0) == 0 && body.instance.model(2, 1) == 0;
        const Matrix4x4 toBody = body.instance.model.inverse();
        for (size_t g = begin; g < end; ++g) {
            Item& item = m_painted[m_groups[g].second];
            item.paintDistance = body.distance;
            // A see-through block goes among its parts in their order, lower ones first: laid over
            // what it holds, under what stands out of its top; its parts are not clipped.
            if (&item == &body && !seeThrough) continue;
            item.part = true;
            if (item.hidden && axisAligned) {
                const Vector3 hi(body.hi.x, top, body.hi.z);
                // Wholly inside, it is not drawn at all.
                item.enclosed = item.lo.x >= body.lo.x && item.lo.y >= body.lo.y && item.lo.z >= body.lo.z &&
                                item.hi.x <= hi.x && item.hi.y <= hi.y && item.hi.z <= hi.z;
                clipTo(item, body.lo, hi);
                continue;
            }
            if (seeThrough || !overlap(item, body)) continue;
            // Boxes lying on the body within its footprint and lower than this part hide it too.
            float solidTop = body.hi.y;
            for (size_t o = begin; o < end; ++o) {
                const Item& other = m_painted[m_groups[o].second];
                if (&other != &item && &other != &body && !other.hidden && isBox(other) &&
                    within(other, body) && other.lo.y <= body.hi.y && other.hi.y < item.hi.y &&
                    overlap(other, item))
                    solidTop = std::max(solidTop, other.hi.y);
            }
            if (axisAligned) {
                clipTo(item, body.lo, Vector3(body.hi.x, solidTop, body.hi.z));
            } else {
                clipBy(item, ClipShape::Box, toBody);
            }
        }
    });
    for (Item& item : m_painted) {
        if (item.host < 0) continue;
        const Item& host = m_painted[static_cast<size_t>(item.host)];
        clipBy(item, RoundShape(host.state.mesh), host.instance.model.inverse());
        // What a host's own host hides of it goes with the host: a pupil of an eye behind the body.
        const Vector3 c = item.instance.model.GetColumn3(3);
        for (int32_t a = host.host; a >= 0 && !item.enclosed; a = m_painted[static_cast<size_t>(a)].host) {
            const Item& above = m_painted[static_cast<size_t>(a)];
            const Matrix4x4 toAbove = above.instance.model.inverse();
            item.enclosed = Hides(RoundShape(above.state.mesh), toAbove.MultiplyPoint3x4(m_eye),
                                  toAbove.MultiplyPoint3x4(c));
        }
    }
}

// Each decoration right after its host, far to near among those of one host, its own after it.
void Renderer::PlaceDecorations() {
    m_decorations.clear();
    for (uint32_t i = 0; i < m_painted.size(); ++i)
        if (m_painted[i].host >= 0 && !m_painted[i].enclosed)
            m_decorations.emplace_back(static_cast<uint32_t>(m_painted[i].host), i);
    if (m_decorations.empty()) return;
    std::sort(m_decorations.begin(), m_decorations.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return PaintedBefore(m_painted[a.second], m_painted[b.second], a.second, b.second);
    });
    m_order.clear();
    auto place = [&](uint32_t index, auto&& self) -> void {
        m_order.push_back(index);
        auto it = std::lower_bound(m_decorations.begin(), m_decorations.end(), index,
                                   [](const auto& d, uint32_t host) { return d.first < host; });
        for (; it != m_decorations.end() && it->first == index; ++it)
            self(it->second, self);
    };
    for (uint32_t index : m_paintedOrder)
        place(index, place);
    m_paintedOrder.swap(m_order);
}

// Among the parts of a thing, of two that overlap or touch the one reaching higher goes last (a band over a
// lid, a brace over a rim); the others stay far to near.
void Renderer::OrderParts() {
    // Touching counts: a strip lying on a slab.
    auto overlap = [](const Item& a, const Item& b) {
        constexpr float e = kOnGround;
        return a.lo.x < b.hi.x + e && a.hi.x > b.lo.x - e && a.lo.y < b.hi.y + e && a.hi.y > b.lo.y - e &&
               a.lo.z < b.hi.z + e && a.hi.z > b.lo.z - e;
    };
    auto before = [&](const Item& a, const Item& b) {
        return overlap(a, b) ? a.hi.y < b.hi.y : a.distance > b.distance;
    };
    for (size_t begin = 0; begin < m_paintedOrder.size();) {
        const Item& first = m_painted[m_paintedOrder[begin]];
        size_t end = begin + 1;
        while (end < m_paintedOrder.size() && first.part && m_painted[m_paintedOrder[end]].part &&
               m_painted[m_paintedOrder[end]].group == first.group &&
               m_painted[m_paintedOrder[end]].paintDistance == first.paintDistance)
            ++end;
        for (size_t i = begin + 1; i < end; ++i)
            for (size_t j = i;
                 j > begin && before(m_painted[m_paintedOrder[j]], m_painted[m_paintedOrder[j - 1]]); --j)
                std::swap(m_paintedOrder[j], m_paintedOrder[j - 1]);
        begin = end;
    }
}

bool Renderer::CutLongBox(const Item& item) {
    static const auto box = Mesh::Primitive("Box");
    const Matrix4x4& m = item.instance.model;
    if (item.state.mesh != box.get() || (item.state.texture && item.state.texture->twoTone())) return false;
    if (m(0, 1) != 0 || m(0, 2) != 0 || m(1, 0) != 0 || m(1, 2) != 0 || m(2, 0) != 0 || m(2, 1) != 0)
        return false;
    int cuts[3] = {1, 1, 1};
    for (int axis : {0, 2}) {
        const float length = std::abs(m(axis, axis));
        if (length > kLongBox) cuts[axis] = static_cast<int>(std::min(std::ceil(length), kMaxCuts));
    }
    if (cuts[0] == 1 && cuts[2] == 1) return false;
    const Vector3 eye = m_eye;
    for (int i = 0; i < cuts[0]; ++i)
        for (int k = 0; k < cuts[2]; ++k) {
            Item piece = item;
            piece.group = nullptr;
            Matrix4x4& p = piece.instance.model;
            const int index[3] = {i, 0, k};
            for (int axis : {0, 2}) {
                const float size = m(axis, axis) / static_cast<float>(cuts[axis]);
                p(axis, axis) = size;
                // A piece's faces meet its neighbour's exactly where the box is a whole number long.
                p(axis, 3) =
                    m(axis, 3) - m(axis, axis) * 0.5f + size * (static_cast<float>(index[axis]) + 0.5f);
                piece.lo[axis] = p(axis, 3) - std::abs(size) * 0.5f;
                piece.hi[axis] = p(axis, 3) + std::abs(size) * 0.5f;
            }
            piece.distance = (p.GetColumn3(3) - eye).sqrMagnitude();
            m_painted.push_back(piece);
        }
    return true;
}

void Renderer::DrawBatches() {
    if (m_instances.empty()) return;
    m_record.SetInstances(m_instances);
    for (const Batch& b : m_batches)
        m_record.Draw(*b.state, b.first, b.count);
    m_stats.drawCalls += static_cast<uint32_t>(m_batches.size());
    m_stats.instances += static_cast<uint32_t>(m_instances.size());
}

void Renderer::Submit(const std::vector<uint32_t>& order, std::vector<Item>& items) {
    for (uint32_t index : order) {
        const Item& item = items[index];
        if (m_batches.empty() || !SameState(*m_batches.back().state, item.state) ||
            m_batches.back().first + m_batches.back().count != m_instances.size()) {
            m_batches.push_back({&item.state, static_cast<uint32_t>(m_instances.size()), 0, item.distance});
        }
        m_instances.push_back(item.instance);
        ++m_batches.back().count;
    }
}

bool Renderer::CaptureScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_backend->drawsAnything()) return false;
    Render();
    width = Screen::width();
    height = Screen::height();
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return m_backend->ReadScreen(width, height, rgba);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!CaptureScreen(rgba, w, h)) {
        Log::Error("Renderer.SaveScreenshot error: nothing is drawn (headless), so \"{}\" is not written.",
                   path);
        return false;
    }
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // PNG rows run top to bottom, the pixels bottom to top.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Renderer.SaveScreenshot error: cannot encode the picture for \"{}\".", path);
        return false;
    }
    if (!Files::WriteAllText(path, png)) return false;
    Log::Info("Renderer: screenshot written to {}", path);
    return true;
}

}  // namespace bg
