/*
 * Serves icons out of one atlas, which the constructor loads through Init, using the enum member's
 * name as the key.
 */
#include "world/RoleSprite.h"

#include "engine/DeviceScope.h"

namespace bg {

RoleSprite& RoleSprite::Instance() {
    return DeviceScope::Instance<RoleSprite>([] { return new RoleSprite(); });
}

RoleSprite::RoleSprite() {
    Init();
}

void RoleSprite::Init() {
    m_atlas = SpriteAtlas::Load("Textures/RoleIconAtlas");
}

std::shared_ptr<const Sprite> RoleSprite::GetRoleSprite(ROLE_TYPE roleType) const {
    if (!m_atlas || roleType == ROLE_TYPE::NONE || roleType == ROLE_TYPE::Editor_Role) return nullptr;
    // Renaming a ROLE_TYPE member changes this key, so the sprite in the atlas has to be renamed
    // with it.
    return m_atlas->GetSprite(EnumName(roleType));
}

std::shared_ptr<const Sprite> RoleSprite::GetMapItemSprite(MAP_ITEM itemType) const {
    if (!m_atlas || itemType == MAP_ITEM::END) return nullptr;
    return m_atlas->GetSprite(EnumName(itemType));
}

}  // namespace bg
