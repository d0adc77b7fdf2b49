#pragma once
// One entry of the store's item list: the item's icon on a toggle of the list's group; switching the
// toggle on selects the item (cbSelectItem). Template widgets: the toggle on its own object, "Icon".
#include "engine/Delegate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "map/MapEnums.h"

namespace bg {

class ListStoreItem : public Component, public WidgetOwner {
    BG_COMPONENT(ListStoreItem)
public:
    Event<MAP_ITEM> cbSelectItem;

    // Shows the item's icon.
    void SetItem(MAP_ITEM item);
    MAP_ITEM item() const { return m_item; }
    Toggle* toggle() const { return GetComponent<Toggle>(); }

protected:
    void Awake() override;

private:
    void OnToggle(bool isOn);

    WidgetRef<Image> m_imageIcon{this, "Icon"};
    MAP_ITEM m_item = MAP_ITEM::ITEM_BOMB;
};

}  // namespace bg
