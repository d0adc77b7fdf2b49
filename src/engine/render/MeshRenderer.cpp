#include "engine/render/MeshRenderer.h"

namespace bg {

void MeshRenderer::setMaterialPath(std::string path) {
    m_material = std::move(path);
    m_shared.reset();
    m_sharedLoaded = false;
    m_ownMaterial.reset();
}

std::shared_ptr<const Material> MeshRenderer::sharedMaterial() const {
    if (m_ownMaterial) return m_ownMaterial;
    if (!m_sharedLoaded) {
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

BG_REGISTER_COMPONENT(MeshRenderer, Component, BG_FIELD(m_mesh), BG_FIELD(m_material), BG_FIELD(m_color),
                      BG_FIELD(m_offset), BG_FIELD(m_size), BG_FIELD(m_sortingOrder), BG_FIELD(m_castShadow))

}  // namespace bg
