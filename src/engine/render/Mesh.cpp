#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/render/RenderResources.h"

namespace bg {
namespace {

// Round shapes come in levels of detail: segments around and steps from pole to pole. A circle of
// n segments and radius r pixels strays r (1 - cos(pi / n)) pixels from the true outline; a level is
// drawn while that stays under kMaxStray (the outline's own staircase is half a pixel).
struct Detail {
    int segments, steps;
};
constexpr Detail kDetails[] = {{24, 16}, {16, 10}, {12, 6}, {8, 4}};
constexpr float kMaxStray = 0.6f;

std::atomic<uint64_t> s_nextId{1};

void AddQuad(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const Vector3& normal) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a, normal, {0, 0}});
    mesh.vertices.push_back({b, normal, {1, 0}});
    mesh.vertices.push_back({c, normal, {1, 1}});
    mesh.vertices.push_back({d, normal, {0, 1}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + i);
}

void AddTriangle(Mesh& mesh, const Vertex& a, const Vertex& b, const Vertex& c) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    for (uint32_t i : {0u, 1u, 2u})
        mesh.indices.push_back(base + i);
}

// Every primitive is convex, so a triangle faces outwards when its cross product agrees with its
// vertex normals. Building first and orienting after keeps the shape code free of winding rules.
void OrientTriangles(Mesh& mesh) {
    auto& idx = mesh.indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex& a = mesh.vertices[idx[i]];
        const Vertex& b = mesh.vertices[idx[i + 1]];
        const Vertex& c = mesh.vertices[idx[i + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(idx[i + 1], idx[i + 2]);
    }
}

// A face of the box [-h, h]^3 along `n`, spanned by `u` and `v`, shrunk by `inset` for a bevel.
void AddBoxFace(Mesh& mesh, const Vector3& n, const Vector3& u, const Vector3& v, float h, float inset) {
    const Vector3 c = n * h;
    const float e = h - inset;
    AddQuad(mesh, c - u * e - v * e, c + u * e - v * e, c + u * e + v * e, c - u * e + v * e, n);
}

const Vector3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Normal, then the face's texture directions u and v: u to the right of a viewer facing the face
// and v up (on top, u along +x and v along +z, so tiling x runs along the world's x).
const Vector3 kFaces[6][3] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

std::unique_ptr<Mesh> MakeBox() {
    auto mesh = std::make_unique<Mesh>();
    for (const auto& f : kFaces)
        AddBoxFace(*mesh, f[0], f[1], f[2], 0.5f, 0);
    return mesh;
}

// Faces inset by `b`, joined by flat chamfer strips along the edges and triangles at the corners:
// edges catch the light, so blocks read as blocks even from straight above.
std::unique_ptr<Mesh> MakeBevelBox() {
    constexpr float h = 0.5f, b = 0.08f;
    auto mesh = std::make_unique<Mesh>();
    for (const auto& f : kFaces)
        AddBoxFace(*mesh, f[0], f[1], f[2], h, b);
    // The point of the face with normal n nearest to the corner with signs s.
    auto onFace = [&](const Vector3& n, const Vector3& s) {
        Vector3 p = s * (h - b);
        for (int i = 0; i < 3; ++i)
            if (n[i] != 0) p[i] = n[i] * h;
        return p;
    };
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const int k = 3 - i - j;
            for (float si : {-1.f, 1.f}) {
                for (float sj : {-1.f, 1.f}) {
                    const Vector3 ni = kAxes[i] * si, nj = kAxes[j] * sj;
                    const Vector3 lo = ni + nj - kAxes[k], hi = ni + nj + kAxes[k];
                    AddQuad(*mesh, onFace(ni, lo), onFace(ni, hi), onFace(nj, hi), onFace(nj, lo),
                            (ni + nj).normalized());
                }
            }
        }
    }
    for (float sx : {-1.f, 1.f}) {
        for (float sy : {-1.f, 1.f}) {
            for (float sz : {-1.f, 1.f}) {
                const Vector3 s(sx, sy, sz);
                const Vector3 n = s.normalized();
                AddTriangle(*mesh, {onFace({sx, 0, 0}, s), n, {0, 0}}, {onFace({0, sy, 0}, s), n, {1, 0}},
                            {onFace({0, 0, sz}, s), n, {0, 1}});
            }
        }
    }
    return mesh;
}

// A surface of revolution around y from a profile of (radius, y, normal radius, normal y) rings;
// rings with the same y and different normals give hard edges.
struct Ring {
    float radius, y, nr, ny;
};

void AddLathe(Mesh& mesh, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float cs = std::cos(a), sn = std::sin(a);
            const Vector3 n = Vector3(ring.nr * cs, ring.ny, ring.nr * sn).normalized();
            mesh.vertices.push_back({{ring.radius * cs, ring.y, ring.radius * sn},
                                     n,
                                     {static_cast<float>(s) / static_cast<float>(segments), ring.y + 0.5f}});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s + 1 < stride; ++s) {
            const uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void AddDisc(Mesh& mesh, float radius, float y, float ny, int segments) {
    AddLathe(mesh, {{0, y, 0, ny}, {radius, y, 0, ny}}, segments);
}

std::vector<Ring> SphereRings(float radiusY, float centreY, float fromDeg, float toDeg, int steps) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        const float lat = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * Mathf::Deg2Rad;
        const float cr = std::cos(lat), sy = std::sin(lat);
        // The normal of an ellipse of radii (0.5, radiusY).
        rings.push_back({0.5f * cr, centreY + radiusY * sy, cr / 0.5f, sy / radiusY});
    }
    return rings;
}

std::unique_ptr<Mesh> MakeSphere(Detail d) {
    auto mesh = std::make_unique<Mesh>();
    AddLathe(*mesh, SphereRings(0.5f, 0, -90, 90, d.steps), d.segments);
    return mesh;
}

std::unique_ptr<Mesh> MakeCylinder(Detail d) {
    auto mesh = std::make_unique<Mesh>();
    AddLathe(*mesh, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, d.segments);
    AddDisc(*mesh, 0.5f, 0.5f, 1, d.segments);
    AddDisc(*mesh, 0.5f, -0.5f, -1, d.segments);
    return mesh;
}

std::unique_ptr<Mesh> MakeCone(Detail d) {
    auto mesh = std::make_unique<Mesh>();
    // Slope normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
    AddLathe(*mesh, {{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}}, d.segments);
    AddDisc(*mesh, 0.5f, -0.5f, -1, d.segments);
    return mesh;
}

std::unique_ptr<Mesh> MakeCapsule(Detail d) {
    auto mesh = std::make_unique<Mesh>();
    std::vector<Ring> rings = SphereRings(0.25f, -0.25f, -90, 0, d.steps / 2);
    const std::vector<Ring> top = SphereRings(0.25f, 0.25f, 0, 90, d.steps / 2);
    rings.insert(rings.end(), top.begin(), top.end());
    AddLathe(*mesh, rings, d.segments);
    return mesh;
}

std::unique_ptr<Mesh> MakeQuad() {
    auto mesh = std::make_unique<Mesh>();
    AddQuad(*mesh, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    return mesh;
}

std::unique_ptr<Mesh> MakeSpriteQuad() {
    auto mesh = std::make_unique<Mesh>();
    AddQuad(*mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return mesh;
}

}  // namespace

Mesh::Mesh() : m_id(s_nextId++) {}

Mesh::~Mesh() {
    RenderResources::Released(RenderResources::Kind::Mesh, m_id);
}

void Mesh::RecalculateBounds() {
    float r2 = 0;
    m_min = m_max = vertices.empty() ? Vector3() : vertices.front().position;
    for (const Vertex& v : vertices) {
        r2 = std::max(r2, v.position.sqrMagnitude());
        m_min = Vector3::Min(m_min, v.position);
        m_max = Vector3::Max(m_max, v.position);
    }
    m_radius = std::sqrt(r2);
}

const Mesh& Mesh::ForPixelRadius(float pixelRadius) const {
    const Mesh* mesh = this;
    while (mesh->coarser && pixelRadius < mesh->coarserBelow)
        mesh = mesh->coarser.get();
    return *mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const Mesh>> cache;
    static const std::unordered_map<std::string_view, std::function<std::unique_ptr<Mesh>()>> makers = {
        {"Box", MakeBox},
        {"BevelBox", MakeBevelBox},
        {"Quad", MakeQuad},
        {"SpriteQuad", MakeSpriteQuad},
    };
    static const std::unordered_map<std::string_view, std::function<std::unique_ptr<Mesh>(Detail)>> round = {
        {"Sphere", MakeSphere},
        {"Cylinder", MakeCylinder},
        {"Cone", MakeCone},
        {"Capsule", MakeCapsule},
    };
    std::lock_guard guard(lock);
    const std::string key(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto finish = [](std::unique_ptr<Mesh> made) {
        OrientTriangles(*made);
        made->RecalculateBounds();
        return std::shared_ptr<Mesh>(std::move(made));
    };
    std::shared_ptr<Mesh> mesh;
    if (auto maker = makers.find(name); maker != makers.end()) {
        mesh = finish(maker->second());
    } else if (auto lathe = round.find(name); lathe != round.end()) {
        // From the coarsest up, each finer level pointing at the next coarser one.
        int coarserSegments = 0;
        for (auto d = std::rbegin(kDetails); d != std::rend(kDetails); ++d) {
            std::shared_ptr<Mesh> level = finish(lathe->second(*d));
            if (mesh) {
                level->coarserBelow =
                    kMaxStray / (1 - std::cos(Mathf::PI / static_cast<float>(coarserSegments)));
                level->coarser = std::move(mesh);
            }
            coarserSegments = d->segments;
            mesh = std::move(level);
        }
    } else {
        return nullptr;
    }
    cache.emplace(key, mesh);
    return mesh;
}

}  // namespace bg
