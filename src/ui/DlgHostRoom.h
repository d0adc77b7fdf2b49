#pragma once
// The LAN room: one line per player, each choosing team, colour and bomber kind on its own line. The
// host alone starts the match, seats computer bombers (a team and a level) and unseats them, and may
// only watch; Back leaves the room (a host's room closes for everyone) for the LAN dialog. A lost
// connection leaves it the same way.
#include <string>

#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/MsgRecords.h"
#include "ui/DlgBase.h"
#include "ui/ListItemPlayerInfo.h"

namespace bg {

class DlgHostRoom : public DlgBase {
    BG_COMPONENT(DlgHostRoom)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgHostRoom"}); }

    void SetHostMode(bool bHost);
    bool isHost() const { return m_bHost; }
    // The line of that player, or none.
    ListItemPlayerInfo* FindLine(const std::string& guidPlayer) const;
    int lineCount() const;

    void OnPlayerEnter(const MsgPlayerInfo& msg);
    void OnPlayerLeave(const MsgRoleGuid& msg);
    void OnUpdateTeamInfo(const std::string& guid);
    void OnDisconnect();
    void OnBnStart();
    void OnBnBack();
    // Asks the host for a computer bomber of the team and level chosen.
    void OnBnAddBot();
    void OnToggleWatch(bool isOn);
    Dropdown* botTeam() const { return m_botTeam.get(); }
    Dropdown* botLevel() const { return m_botLevel.get(); }
    Toggle* toggleWatch() const { return m_toggleWatch.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string m_templateItem = "UIPrefabs/ListItemPlayerInfo";
    WidgetRef<RectTransform> m_content{this, "Content"};
    WidgetRef<SceneObject> m_serverUI{this, "ServerUI"};
    WidgetRef<Button> m_btnStart{this, "BtnStart"};
    WidgetRef<Button> m_btnBack{this, "BtnBack"};
    WidgetRef<Text> m_textMode{this, "Mode"};
    WidgetRef<Dropdown> m_botTeam{this, "BotTeam"};
    WidgetRef<Dropdown> m_botLevel{this, "BotLevel"};
    WidgetRef<Button> m_btnAddBot{this, "BtnAddBot"};
    WidgetRef<Toggle> m_toggleWatch{this, "ToggleWatch"};
    bool m_bHost = false;
};

}  // namespace bg
