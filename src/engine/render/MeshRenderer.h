#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/EnabledList.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace bg {

// Draws a procedural primitive at its object's transform. Template fields:
//   m_mesh "Box" | "Sphere" | "Cylinder" | "Cone" | "Capsule" | "Quad" (a quad lies flat, facing +y)
//   m_material resource path of a material ("Material/Stone"); empty: plain white, lit
//   m_color tint multiplied with the material colour; m_offset, m_size: the mesh's local placement
//   m_sortingOrder draw order among transparent things; m_castShadow a soft blob shadow below it
class MeshRenderer : public Component {
    BG_COMPONENT(MeshRenderer)
public:
    const std::string& mesh() const { return m_mesh; }
    void setMesh(std::string mesh) { m_mesh = std::move(mesh); }
    const std::string& materialPath() const { return m_material; }
    void setMaterialPath(std::string path);
    // The material shared with every renderer of the same path.
    std::shared_ptr<const Material> sharedMaterial() const;
    // This renderer's own copy, made on first use, for per-object colours such as "_To".
    Material& material();
    bool hasOwnMaterial() const { return m_ownMaterial != nullptr; }

    Color color() const { return m_color; }
    void setColor(const Color& c) { m_color = c; }
    const Vector3& offset() const { return m_offset; }
    void setOffset(const Vector3& v) { m_offset = v; }
    const Vector3& size() const { return m_size; }
    void setSize(const Vector3& v) { m_size = v; }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    bool castShadow() const { return m_castShadow; }
    void setCastShadow(bool cast) { m_castShadow = cast; }

    // Renderers that are enabled on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& enabledRenderers();
    // Grows whenever a renderer is enabled or disabled.
    static uint64_t enabledChanges() { return Enabled().changes(); }
    // The primitive named by m_mesh (none for an unknown name, which draws nothing), and the
    // texture of the material ("White" without one); looked up again only when the names change.
    const Mesh* resolvedMesh() const;
    const Texture* resolvedTexture() const;
    // The material drawn with (own copy, else shared), without touching reference counts; none
    // without a material path.
    const Material* drawMaterial() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static EnabledList<MeshRenderer>& Enabled();
    size_t m_enabledSlot = EnabledList<MeshRenderer>::kNotListed;
    std::string m_mesh = "Box";
    std::string m_material;
    Color m_color = Color::white;
    Vector3 m_offset{0, 0, 0};
    Vector3 m_size{1, 1, 1};
    int m_sortingOrder = 0;
    bool m_castShadow = false;
    mutable std::shared_ptr<const Material> m_shared;
    mutable bool m_sharedLoaded = false;
    std::shared_ptr<Material> m_ownMaterial;
    mutable std::shared_ptr<const Mesh> m_meshData;
    mutable std::string m_meshDataName;
    mutable bool m_meshResolved = false;
    mutable std::shared_ptr<const Texture> m_texture;
    mutable std::string m_textureName;
    mutable bool m_textureResolved = false;
};

}  // namespace bg
