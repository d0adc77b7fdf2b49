#pragma once
// Beside an Image: shows one named picture of a sprite atlas, so that templates can use the game's
// icons (the coin, the clock) without image files of their own. Fields: m_atlas (default
// "Textures/RoleIconAtlas"), m_spriteName ("ITEM_GOLD").
#include <string>

#include "engine/ComponentRegistry.h"

namespace bg {

class AtlasIcon : public Component {
    BG_COMPONENT(AtlasIcon)
protected:
    void Awake() override;

private:
    std::string m_atlas = "Textures/RoleIconAtlas";
    std::string m_spriteName;
};

}  // namespace bg
