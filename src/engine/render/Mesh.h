#pragma once
// Triangle meshes. The primitives fit the unit cube centred on the origin, so a renderer's size is
// the size of its shape: "Box", "BevelBox" (a box with chamfered edges), "Sphere", "Cylinder",
// "Cone" (tip up), "Capsule" (round ends when its size is (w, 2w, w)), "Quad" (flat, facing +y) and
// "SpriteQuad" (upright in the x-y plane, facing -z, for sprites).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A shared primitive by name; none for an unknown name.
    static std::shared_ptr<const Mesh> Primitive(std::string_view name);

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Identifies the mesh to the backend for as long as it lives.
    uint64_t id() const { return m_id; }
    // A cheaper stand-in for when the mesh covers less than `coarserBelow` pixels of radius on the
    // screen, where the two look the same (round shapes); none for the others.
    std::shared_ptr<const Mesh> coarser;
    float coarserBelow = 0;
    // The level to draw at `pixelRadius` pixels of radius on the screen.
    const Mesh& ForPixelRadius(float pixelRadius) const;

    // Radius of the sphere around the origin that holds every vertex.
    float boundingRadius() const { return m_radius; }
    // Corners of the box around every vertex.
    const Vector3& boundsMin() const { return m_min; }
    const Vector3& boundsMax() const { return m_max; }
    // Call after filling the vertices.
    void RecalculateBounds();

private:
    uint64_t m_id;
    float m_radius = 0;
    Vector3 m_min, m_max;
};

}  // namespace bg
