/*
 * Gives each of four teams a shape, as a text symbol and as a mesh hung above a role. Both tables
 * are indexed through TeamIndex, and Show finds an earlier marker by its object name before it
 * builds a new one.
 */
#include "world/TeamMarker.h"

#include "engine/Engine.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace bg {
namespace {

constexpr float kSize = 0.3f;

// The results index kSymbols and kMeshes, so the order there must match; -1 makes both lookups
// return an empty view.
int TeamIndex(TEAM team) {
    switch (team) {
        case TEAM::TEAM1:
            return 0;
        case TEAM::TEAM2:
            return 1;
        case TEAM::TEAM3:
            return 2;
        case TEAM::TEAM4:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

std::string_view TeamMarker::Symbol(TEAM team) {
    static constexpr std::string_view kSymbols[] = {"\u25CF", "\u25A0", "\u25B2", "\u25BC"};
    const int i = TeamIndex(team);
    return i < 0 ? std::string_view() : kSymbols[i];
}

std::string_view TeamMarker::Mesh(TEAM team) {
    static constexpr std::string_view kMeshes[] = {"Sphere", "Cylinder", "Cone", "Cone"};
    const int i = TeamIndex(team);
    return i < 0 ? std::string_view() : kMeshes[i];
}

SceneObject* TeamMarker::Find(const SceneObject& role) {
    // Looks at direct children only, and passes over a marker already waiting to be destroyed.
    for (Transform* child : role.transform().children())
        if (child->gameObject().name() == kObjectName && !child->gameObject().pendingDestroy())
            return &child->gameObject();
    return nullptr;
}

void TeamMarker::Show(SceneObject& role, TEAM team) {
    // Comes before the mesh test, so calling Show with a value outside the four teams removes the
    // existing marker and adds none.
    if (SceneObject* old = Find(role)) Engine::Instance().DestroyImmediate(old);
    const std::string_view mesh = Mesh(team);
    if (mesh.empty()) return;
    SceneObject* go = SceneObject::Create(std::string(kObjectName), &role.transform());
    go->transform().setLocalPosition({0, kHeight, 0});
    // TEAM3 and TEAM4 share the cone; the half turn about x points this one's tip down.
    if (team == TEAM::TEAM4) go->transform().setLocalEulerAngles({180, 0, 0});
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->setMesh(std::string(mesh));
    // The cylinder is flattened to 0.24 high against 0.3 across.
    renderer->setSize(team == TEAM::TEAM2 ? Vector3(kSize, kSize * 0.8f, kSize)
                                          : Vector3(kSize, kSize, kSize));
    renderer->setMaterialPath("Material/Role/White");
    renderer->setColor(Color::FromRGBA8(255, 255, 255));
    renderer->setCastShadow(false);
}

}  // namespace bg
