#pragma once
// The LAN dialog's common half: the player's name and the host's port, the rooms heard on the local
// network (each dropped after five broadcast intervals of silence, the shown list rebuilt at most
// every half second), Search, a line's Join, and Back to the start menu.
#include <string>

#include "core/TimeOut.h"
#include "engine/Delegate.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/LanDiscovery.h"
#include "net/LanServerList.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgLanGameBase : public DlgBase {
    BG_COMPONENT(DlgLanGameBase)
public:
    Event<const std::string&> cbEditUserNameFinish;
    Event<const LanServerInfo&> cbBtnJoinServer;

    void OnBnSearch();
    void OnBnBack();
    void OnEditUserName(const std::string& text);
    void OnEditServerPort(const std::string& text);
    void OnReceivedBroadcast(const LanServerInfo& info);
    void OnClickJoinServer(const LanServerInfo& info);
    void RebuildServerList();

    const LanServerList& servers() const { return m_servers; }
    float broadcastTimeout() const { return m_broadcastTimeout; }

protected:
    DlgLanGameBase() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    WidgetRef<InputField> m_inputSetName{this, "InputName"};
    WidgetRef<InputField> m_inputServerPort{this, "InputPort"};
    WidgetRef<RectTransform> m_serverList{this, "ServerList"};
    WidgetRef<Text> m_textNoServer{this, "NoServer"};
    WidgetRef<Button> m_btnSearch{this, "BtnSearch"};
    WidgetRef<Button> m_btnBack{this, "BtnBack"};
    std::string m_templateListItem = "UIPrefabs/ListItemLocalServer";
    LanServerList m_servers;
    float m_broadcastTimeout = 5;
    TimeOut m_tmUpdateServerList;
};

}  // namespace bg
