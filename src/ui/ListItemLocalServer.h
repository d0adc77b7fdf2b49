#pragma once
// One room of the LAN dialog's server list: its address, name and port, and a Join button.
#include "engine/Delegate.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/LanDiscovery.h"

namespace bg {

class ListItemLocalServer : public Component, public WidgetOwner {
    BG_COMPONENT(ListItemLocalServer)
public:
    Event<const LanServerInfo&> onClickJoinServer;

    void SetInfo(const LanServerInfo& info);
    const LanServerInfo& info() const { return m_info; }
    void OnBnJoin();

protected:
    void Awake() override;

private:
    WidgetRef<Text> m_textIP{this, "IP"};
    WidgetRef<Text> m_textName{this, "Name"};
    WidgetRef<Text> m_textPort{this, "Port"};
    WidgetRef<Button> m_btnJoin{this, "BtnJoin"};
    LanServerInfo m_info;
};

}  // namespace bg
