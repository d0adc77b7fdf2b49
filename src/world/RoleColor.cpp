/*
 * Turns a team colour value into one of five constants and paints a role by writing that constant
 * to the material of the first renderer found under it.
 */
#include "world/RoleColor.h"

#include "core/AppConst.h"
#include "engine/render/MeshRenderer.h"

namespace bg {

Color RoleColor::GetTeamColor(COLOR_TYPE colorType) {
    switch (colorType) {
        case COLOR_TYPE::COLOR_2:
            return AppConst::COLOR_2;
        case COLOR_TYPE::COLOR_3:
            return AppConst::COLOR_3;
        case COLOR_TYPE::COLOR_4:
            return AppConst::COLOR_4;
        case COLOR_TYPE::COLOR_5:
            return AppConst::COLOR_5;
        default:
            return AppConst::COLOR_1;
    }
}

bool RoleColor::SetTeamColor(SceneObject& role, COLOR_TYPE colorType) {
    auto* renderer = role.GetComponentInChildren<MeshRenderer>(true);
    if (!renderer) return false;
    // The property test reads the shared material, so a renderer that fails it is left before
    // material() is called on it.
    const auto shared = renderer->sharedMaterial();
    if (!shared || !shared->HasColor(AppConst::MAT_COLOR_PROP_NAME)) return false;
    renderer->material().SetColor(AppConst::MAT_COLOR_PROP_NAME, GetTeamColor(colorType));
    return true;
}

}  // namespace bg
