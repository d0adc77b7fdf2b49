/*
 * Turns the mesh, material and texture names of a renderer into objects on demand, inside const
 * getters that cache in mutable members. A private material copy, once made, wins over the shared
 * one, and resolvedTexture goes through drawMaterial, so it follows that choice. Enabling and
 * disabling keep the object in one static list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace bg {
EnabledList<MeshRenderer>& MeshRenderer::Enabled() {
    static EnabledList<MeshRenderer> list(&MeshRenderer::m_enabledSlot);
    return list;
}

void MeshRenderer::setMaterialPath(std::string path) {
    m_material = std::move(path);
    m_shared.reset();
    m_sharedLoaded = false;
    // Colours set through material() go with the copy, so a reference it returned must not be kept
    // across this call.
    m_ownMaterial.reset();
}

std::shared_ptr<const Material> MeshRenderer::sharedMaterial() const {
    if (m_ownMaterial) return m_ownMaterial;
    if (!m_sharedLoaded) {
        // Set before loading, so an empty or failing path is not tried again on each call.
        m_sharedLoaded = true;
        if (!m_material.empty()) m_shared = Material::Load(m_material);
    }
    return m_shared;
}

Material& MeshRenderer::material() {
    if (!m_ownMaterial) {
        auto shared = sharedMaterial();
        m_ownMaterial = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    }
    return *m_ownMaterial;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return Enabled().items();
}

void MeshRenderer::OnEnable() {
    Enabled().Add(this);
}

void MeshRenderer::OnDisable() {
    Enabled().Remove(this);
}

const Mesh* MeshRenderer::resolvedMesh() const {
    // The flag lets even an empty name, equal to the initial m_meshDataName, be looked up once.
    if (!m_meshResolved || m_meshDataName != m_mesh) {
        m_meshResolved = true;
        m_meshDataName = m_mesh;
        m_meshData = Mesh::Primitive(m_mesh);
        if (!m_meshData) Log::Error("MeshRenderer on {}: unknown mesh \"{}\".", gameObject().name(), m_mesh);
    }
    return m_meshData.get();
}

const Material* MeshRenderer::drawMaterial() const {
    if (m_ownMaterial) return m_ownMaterial.get();
    if (!m_sharedLoaded) sharedMaterial();
    return m_shared.get();
}

const Texture* MeshRenderer::resolvedTexture() const {
    static const std::string kWhite = "White";
    const Material* mat = drawMaterial();
    const std::string& name = mat && !mat->texture.empty() ? mat->texture : kWhite;
    if (!m_textureResolved || m_textureName != name) {
        m_textureResolved = true;
        // Keeps the name asked for, not the fallback's, so a missing texture is not loaded again
        // each call.
        m_textureName = name;
        m_texture = Texture::Load(name);
        if (!m_texture) m_texture = Texture::Load(kWhite);
    }
    return m_texture.get();
}

BG_REGISTER_COMPONENT(MeshRenderer, Component, BG_FIELD(m_mesh), BG_FIELD(m_material), BG_FIELD(m_color),
                      BG_FIELD(m_offset), BG_FIELD(m_size), BG_FIELD(m_sortingOrder), BG_FIELD(m_castShadow))

}  // namespace bg
