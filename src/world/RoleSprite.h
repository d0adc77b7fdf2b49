#pragma once
// Icons of role kinds and map items for dialogs, from the atlas "Textures/RoleIconAtlas": each
// sprite is named exactly as its ROLE_TYPE or MAP_ITEM member ("Bomber_Sly", "ITEM_SHOE").
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "map/MapEnums.h"

namespace bg {

class RoleSprite {
public:
    // Made and initialised on first use.
    static RoleSprite& Instance();

    void Init();
    // None without the atlas, for NONE and for Editor_Role.
    std::shared_ptr<const Sprite> GetRoleSprite(ROLE_TYPE roleType) const;
    // None without the atlas and for END.
    std::shared_ptr<const Sprite> GetMapItemSprite(MAP_ITEM itemType) const;

private:
    RoleSprite();
    std::shared_ptr<const SpriteAtlas> m_atlas;
};

}  // namespace bg
