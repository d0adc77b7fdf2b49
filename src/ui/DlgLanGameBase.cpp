/*
 * Keeps the list of LAN rooms on screen in step with the broadcasts heard, and handles the name,
 * port, search, join and back controls. Broadcasts go into m_servers, FixedUpdate drops the silent
 * ones, and RebuildServerList turns what remains into lines. Edited names and join clicks are
 * passed on as events, which a derived dialog subscribes to. The discovery object is shared, so
 * search, join and back also change whether it is broadcasting.
 */
#include "ui/DlgLanGameBase.h"

#include <charconv>
#include <vector>

#include "core/GoFunc.h"
#include "engine/Engine.h"
#include "net/NetworkMgr.h"
#include "ui/DlgStartMenu.h"
#include "ui/ListItemLocalServer.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"

namespace bg {

void DlgLanGameBase::Awake() {
    // The interval is in milliseconds and the timeout in seconds: an interval of 1000 gives 1000 /
    // 1000 * 5 = 5 seconds of silence before a room is dropped.
    m_broadcastTimeout = static_cast<float>(LanDiscovery::active()->broadcastInterval()) / 1000.0f * 5.0f;
    if (Button* b = m_btnSearch.get()) b->onClick += Delegate<void()>(this, &DlgLanGameBase::OnBnSearch);
    if (Button* b = m_btnBack.get()) b->onClick += Delegate<void()>(this, &DlgLanGameBase::OnBnBack);
    if (InputField* f = m_inputSetName.get())
        f->onEndEdit += Delegate<void(const std::string&)>(this, &DlgLanGameBase::OnEditUserName);
    if (InputField* f = m_inputServerPort.get())
        f->onEndEdit += Delegate<void(const std::string&)>(this, &DlgLanGameBase::OnEditServerPort);
}

void DlgLanGameBase::OnEnable() {
    LanDiscovery::active()->receivedBroadcast +=
        Delegate<void(const LanServerInfo&)>(this, &DlgLanGameBase::OnReceivedBroadcast);
    // Rooms from an earlier opening may have closed since, so the list starts empty and fills from
    // new broadcasts.
    m_servers.Clear();
    RebuildServerList();
}

void DlgLanGameBase::OnDisable() {
    // On shutdown the discovery may be gone before this dialog is disabled, so it is asked for
    // only while an instance exists.
    if (LanDiscovery::HasInstance())
        LanDiscovery::active()->receivedBroadcast -=
            Delegate<void(const LanServerInfo&)>(this, &DlgLanGameBase::OnReceivedBroadcast);
}

void DlgLanGameBase::FixedUpdate() {
    // A dropped room is removed from the screen at once; the timer below refreshes the lines every
    // half second even when no room was dropped.
    if (m_servers.RemoveSilent(m_broadcastTimeout)) RebuildServerList();
    if (m_tmUpdateServerList.IsTimeOut(0.5f)) {
        m_tmUpdateServerList.Start();
        RebuildServerList();
    }
}

void DlgLanGameBase::OnReceivedBroadcast(const LanServerInfo& info) {
    if (info.serverIP.empty()) return;
    m_tmUpdateServerList.Start();
    if (m_servers.Heard(info)) RebuildServerList();
}

void DlgLanGameBase::RebuildServerList() {
    RectTransform* list = m_serverList.get();
    if (!list) return;
    // The lines shown are refilled in place, so that a press on a Join button is not lost to a
    // rebuild between the button going down and coming up.
    std::vector<ListItemLocalServer*> lines;
    // The existing lines are collected before any are added or destroyed, so neither change
    // disturbs the walk over the children. With 3 lines and 5 rooms, 3 are refilled and 2 loaded;
    // with 3 lines and 2 rooms, the third is destroyed.
    for (Transform* child : list->transform().children())
        if (auto* line = child->gameObject().GetComponent<ListItemLocalServer>()) lines.push_back(line);
    size_t shown = 0;
    for (const auto& [address, info] : m_servers.servers()) {
        ListItemLocalServer* item = shown < lines.size() ? lines[shown] : nullptr;
        if (!item) {
            item = GoFunc::LoadSceneObject<ListItemLocalServer>(m_templateListItem, &list->transform(), true);
            if (!item) break;
            // Subscribed just when the line is created. A refilled line already has the handler,
            // and adding it again would join twice on one click.
            item->onClickJoinServer +=
                Delegate<void(const LanServerInfo&)>(this, &DlgLanGameBase::OnClickJoinServer);
        }
        item->gameObject().SetActive(true);
        item->SetInfo(info);
        ++shown;
    }
    for (size_t i = shown; i < lines.size(); ++i)
        Engine::Instance().DestroyImmediate(&lines[i]->gameObject());
    if (Text* none = m_textNoServer.get()) none->gameObject().SetActive(m_servers.servers().empty());
}

void DlgLanGameBase::OnBnSearch() {
    LanDiscovery* discovery = LanDiscovery::active();
    if (!discovery->isClient()) discovery->StartAsClient();
}

void DlgLanGameBase::OnEditUserName(const std::string& text) {
    cbEditUserNameFinish(text);
}

void DlgLanGameBase::OnEditServerPort(const std::string& text) {
    NetworkMgr& network = NetworkMgr::Instance();
    int port = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be a number from 1 to 65535. "80a" fails because parsing stops before
    // the end, "70000" because it is out of range, and a number too large for int through the
    // error code. A refused entry is replaced by the port still in use.
    if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size() && port >= 1 &&
        port <= 65535) {
        network.setServerPort(port);
        LanDiscovery::active()->setServerPort(port);
        return;
    }
    if (InputField* f = m_inputServerPort.get())
        f->SetTextWithoutNotify(std::to_string(network.serverPort()));
}

void DlgLanGameBase::OnClickJoinServer(const LanServerInfo& info) {
    LanDiscovery* discovery = LanDiscovery::active();
    // Searching or announcing stops before the event is raised, so subscribers start the join with
    // discovery idle.
    if (discovery->isClient() || discovery->isServer()) discovery->StopBroadcast();
    cbBtnJoinServer(info);
}

void DlgLanGameBase::OnBnBack() {
    CloseDialog();
    LanDiscovery::active()->StopBroadcast();
    // The LAN dialog cleared this flag on opening; it is set again before the start menu opens, so
    // that the menu finds single-player mode.
    GlobalData::isSinglePlayer = true;
    UIManager::Instance().OpenDialog<DlgStartMenu>();
}

BG_REGISTER_ABSTRACT_COMPONENT(DlgLanGameBase, DlgBase, BG_FIELD(m_inputSetName), BG_FIELD(m_inputServerPort),
                               BG_FIELD(m_serverList), BG_FIELD(m_textNoServer), BG_FIELD(m_btnSearch),
                               BG_FIELD(m_btnBack), BG_FIELD(m_templateListItem),
                               BG_FIELD(m_broadcastTimeout))

}  // namespace bg
