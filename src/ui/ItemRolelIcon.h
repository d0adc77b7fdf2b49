#pragma once
// One role kind of the role selection: its icon on a toggle of the list's group. A kind the player
// does not own is greyed and not interactable; clicking it tells at which stage it unlocks.
// Switching the toggle on selects the kind (cbSelectItem). Template widgets: the toggle on its own
// object, "Icon", "Lock" (shown on locked kinds), "Lock/Level".
#include "engine/Delegate.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "map/MapEnums.h"

namespace bg {

class Selectable;

class ItemRolelIcon : public Component, public WidgetOwner {
    BG_COMPONENT(ItemRolelIcon)
public:
    Event<ROLE_TYPE> cbSelectItem;

    void SetRoleType(ROLE_TYPE roleType, bool bOwn);
    ROLE_TYPE roleType() const { return m_roleType; }
    bool isOwn() const { return m_bOwn; }
    Toggle* toggle() const { return GetComponent<Toggle>(); }

protected:
    void Awake() override;

private:
    void OnToggle(bool isOn);
    void OnLockedClick(Selectable* control);

    WidgetRef<Image> m_image{this, "Icon"};
    WidgetRef<SceneObject> m_lock{this, "Lock"};
    WidgetRef<Text> m_textLevel{this, "Lock/Level"};
    ROLE_TYPE m_roleType = ROLE_TYPE::NONE;
    bool m_bOwn = false;
};

}  // namespace bg
