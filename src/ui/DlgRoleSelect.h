#pragma once
// The role selection, opened from the start menu: the bomber kinds the player owns and the ones
// still locked; choosing an owned kind makes it the player's role and closes the dialog.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "map/MapEnums.h"
#include "ui/DlgBase.h"
#include "ui/ItemRolelIcon.h"

namespace bg {

class DlgRoleSelect : public DlgBase {
    BG_COMPONENT(DlgRoleSelect)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgRoleSelect"}); }

    ROLE_TYPE selectRole() const { return m_selectRole; }
    // The icon of a kind, or none.
    ItemRolelIcon* GetRoleIcon(ROLE_TYPE roleType) const;

    void OnSelectItem(ROLE_TYPE roleType);
    // Stores the chosen kind as the player's, tells the host and the start menu.
    void ApplySelectRole();
    void OnBnClose();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void BuildList();

    std::string m_templateItem = "UIPrefabs/ItemRolelIcon";
    WidgetRef<RectTransform> m_content{this, "Content"};
    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    ROLE_TYPE m_selectRole = ROLE_TYPE::NONE;
    // True while the list is being filled: the icon switched on then only marks the current kind.
    bool m_bData2UI = false;
    std::vector<Ref<ItemRolelIcon>> m_listIcons;
};

}  // namespace bg
