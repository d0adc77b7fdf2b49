/*
 * Instantiates templates by path, giving null when none loads, and destroys a node's children.
 */
#include "core/GoFunc.h"

namespace bg {

SceneObject* GoFunc::Instantiate(const std::string& templatePath, Transform* parent) {
    auto tmpl = Resources::LoadTemplate(templatePath);
    return tmpl ? bg::Instantiate(*tmpl, parent) : nullptr;
}

void GoFunc::DestroyChild(Transform* node, bool bIgnoreInactive) {
    if (!node) return;
    // A copy of the list, so that destroying children cannot disturb the loop.
    const std::vector<Transform*> children = node->children();
    for (Transform* child : children) {
        if (bIgnoreInactive && !child->gameObject().activeSelf()) continue;
        Engine::Instance().Destroy(&child->gameObject());
    }
}

}  // namespace bg
