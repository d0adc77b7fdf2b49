/*
 * Ties a toggle to an item: SetItem stores the item, and a later switch-on reports whatever is
 * stored at that moment through cbSelectItem.
 */
#include "ui/ListStoreItem.h"

#include "world/RoleSprite.h"

namespace bg {

void ListStoreItem::Awake() {
    if (Toggle* t = toggle()) t->onValueChanged += Delegate<void(bool)>(this, &ListStoreItem::OnToggle);
}

void ListStoreItem::SetItem(MAP_ITEM item) {
    m_item = item;
    if (Image* icon = m_imageIcon.get()) icon->setSprite(RoleSprite::Instance().GetMapItemSprite(item));
}

void ListStoreItem::OnToggle(bool isOn) {
    // Switching off raises nothing.
    if (isOn) cbSelectItem.Invoke(m_item);
}

BG_REGISTER_COMPONENT(ListStoreItem, Component, BG_FIELD(m_imageIcon))

}  // namespace bg
