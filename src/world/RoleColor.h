#pragma once
// The five team colours, and painting a role in one of them.
#include "engine/SceneObject.h"
#include "engine/math/Color.h"
#include "net/MsgRecords.h"

namespace bg {

class RoleColor {
public:
    // COLOR_1 for a value outside the five.
    static Color GetTeamColor(COLOR_TYPE colorType);
    // Writes the colour to "_To" of the first renderer among the role's objects, when that
    // renderer's material has the property (the part a role template keeps for its team). False
    // when there is no such renderer.
    static bool SetTeamColor(SceneObject& role, COLOR_TYPE colorType);
};

}  // namespace bg
