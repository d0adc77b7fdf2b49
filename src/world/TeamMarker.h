#pragma once
// A player's team told by shape as well as by colour: a small white shape floating above each player
// bomber in a LAN game, one shape per team, and the same shape as a symbol for texts (the room's
// team choices). The shapes are round about the upright axis, so they read the same whichever way
// the bomber faces.
#include <string_view>

#include "engine/SceneObject.h"
#include "map/MapEnums.h"

namespace bg {

class TeamMarker {
public:
    static constexpr std::string_view kObjectName = "TeamMarker";
    // Height of the shape's centre above the role's feet, clear of every bomber's head.
    static constexpr float kHeight = 1.35f;

    // "●", "■", "▲", "▼" for the four teams; empty for any other.
    static std::string_view Symbol(TEAM team);
    // The primitive of the shape: "Sphere", "Cylinder", "Cone" (tip up), "Cone" upside down.
    static std::string_view Mesh(TEAM team);
    // Puts the team's shape above the role (replacing one put before); none for a team of none.
    static void Show(SceneObject& role, TEAM team);
    // The role's marker, or none.
    static SceneObject* Find(const SceneObject& role);
};

}  // namespace bg
