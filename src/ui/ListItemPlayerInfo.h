#pragma once
// One player's line in the LAN room: the name and drop-downs for team, colour and bomber kind. Only
// the local player's own line can be changed (the team in VERSUS only); a change is asked of the host,
// and the line shows what the host then records. A computer bomber's line has, in the host's room, a
// button that asks the host to unseat it.
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/MapEnums.h"
#include "net/CPlayerInfoMgr.h"

namespace bg {

class ListItemPlayerInfo : public Component, public WidgetOwner {
    BG_COMPONENT(ListItemPlayerInfo)
public:
    // The team drop-down's choices, TEAM1 first.
    static std::vector<std::string> TeamOptions();
    void SetPlayer(const CPlayerInfo& info, bool bLocal, bool bVersus);
    void UpdateTeamInfo(const std::string& guid, TEAM team, ROLE_TYPE roleType, COLOR_TYPE color);
    void SetRemovable(bool bRemovable);
    Button* btnRemove() const { return m_btnRemove.get(); }

    const CPlayerInfo& info() const { return m_info; }
    const CTeamInfo& teamInfo() const { return m_teamInfo; }
    const std::vector<ROLE_TYPE>& roleTypes() const { return m_listRoleType; }
    Dropdown* selectTeam() const { return m_selectTeam.get(); }
    Dropdown* selectColor() const { return m_selectColor.get(); }
    Dropdown* selectRole() const { return m_selectRole.get(); }

protected:
    void Awake() override;

private:
    bool IsLocalLine() const;
    void Send(const CTeamInfo& change);
    void OnTeamChanged(int value);
    void OnColorChanged(int value);
    void OnRoleChanged(int value);
    void OnBnRemove();

    WidgetRef<Text> m_text{this, "Name"};
    WidgetRef<Dropdown> m_selectTeam{this, "SelectTeam"};
    WidgetRef<Dropdown> m_selectColor{this, "SelectColor"};
    WidgetRef<Dropdown> m_selectRole{this, "SelectRole"};
    WidgetRef<Button> m_btnRemove{this, "BtnRemove"};
    CPlayerInfo m_info;
    CTeamInfo m_teamInfo;
    std::vector<ROLE_TYPE> m_listRoleType;
};

}  // namespace bg
