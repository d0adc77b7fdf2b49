/*
 * Lists the roles as icons in one toggle group and turns the icon the player switches on into the
 * stored role. Enabling the dialog rebuilds the list with m_bData2UI raised, so a selection
 * reported while the current role is being marked is recorded but not applied. A later click
 * reaches the same OnSelectItem with the flag down, which stores the role, sends it out and closes
 * the dialog.
 */
#include "ui/DlgRoleSelect.h"

#include "core/GoFunc.h"
#include "core/MessageHelper.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/OwnRoleInfoMgr.h"
#include "progress/UserDataMgr.h"
#include "world/GlobalData.h"

namespace bg {

void DlgRoleSelect::Awake() {
    if (Button* b = m_btnClose.get()) b->onClick += Delegate<void()>(this, &DlgRoleSelect::OnBnClose);
}

void DlgRoleSelect::OnEnable() {
    m_bData2UI = true;
    BuildList();
    m_bData2UI = false;
}

void DlgRoleSelect::BuildList() {
    RectTransform* content = m_content.get();
    if (!content) return;
    auto* group = content->GetComponent<ToggleGroup>();
    for (const Ref<ItemRolelIcon>& old : m_listIcons)
        if (ItemRolelIcon* icon = old.get()) Engine::Instance().DestroyImmediate(&icon->gameObject());
    m_listIcons.clear();
    const ROLE_TYPE lastRole = UserDataMgr::Instance().lastUserRole();
    for (const OwnRoleInfo& info : OwnRoleInfoMgr::Instance().GetOwnRoleInfo()) {
        auto* icon = GoFunc::LoadSceneObject<ItemRolelIcon>(m_templateItem, &content->transform(), true);
        if (!icon) break;
        icon->gameObject().SetActive(true);
        if (Toggle* toggle = icon->toggle()) toggle->setGroup(group);
        icon->SetRoleType(info.roleType, info.bOwn);
        // Connected before the toggle is switched on below, so that a selection reported by that
        // switch already reaches OnSelectItem.
        icon->cbSelectItem += Delegate<void(ROLE_TYPE)>(this, &DlgRoleSelect::OnSelectItem);
        m_listIcons.emplace_back(icon);
        if (info.roleType == lastRole)
            if (Toggle* toggle = icon->toggle()) toggle->setIsOn(true);
    }
}

ItemRolelIcon* DlgRoleSelect::GetRoleIcon(ROLE_TYPE roleType) const {
    for (const Ref<ItemRolelIcon>& ref : m_listIcons)
        if (ItemRolelIcon* icon = ref.get(); icon && icon->roleType() == roleType) return icon;
    return nullptr;
}

void DlgRoleSelect::OnSelectItem(ROLE_TYPE roleType) {
    m_selectRole = roleType;
    if (m_bData2UI) return;
    ApplySelectRole();
    CloseDialog();
}

void DlgRoleSelect::ApplySelectRole() {
    // With nothing chosen yet, the stored role stays and no message goes out.
    if (m_selectRole == ROLE_TYPE::NONE) return;
    // Stored before the broadcast at the end: the start menu answers UPDATE_SELECT_ROLE by reading
    // lastUserRole again.
    UserDataMgr::Instance().setLastUserRole(m_selectRole);
    MsgTeamInfo team;
    team.guid = GlobalData::HeroId;
    team.team = TEAM::TEAM1;
    team.roleType = m_selectRole;
    team.color = COLOR_TYPE::COLOR_1;
    GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, team);
    MsgChangeRole change;
    change.guidRole = GlobalData::HeroId;
    change.roleType = m_selectRole;
    GameFunc::SendMsg(MsgDefine::SelectRole, change);
    MessageHelper::Broadcast(MessageName::UPDATE_SELECT_ROLE);
}

void DlgRoleSelect::OnBnClose() {
    CloseDialog();
}

BG_REGISTER_DIALOG(DlgRoleSelect, DlgBase, BG_FIELD(m_templateItem), BG_FIELD(m_content),
                   BG_FIELD(m_btnClose))

}  // namespace bg
