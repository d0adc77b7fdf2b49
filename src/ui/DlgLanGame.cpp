/*
 * Carries the player from the LAN dialog into a room, as host or as guest. Hosting is a chain of
 * callbacks: the create button asks for a name, the name opens the map list, and the chosen map
 * creates the host and starts the announcement. Joining begins in the base class, whose event
 * hands over the server of the clicked line. The game mode picked by the toggles lives in
 * GlobalData.
 */
#include "ui/DlgLanGame.h"

#include <string>

#include "net/ConnectMgr.h"
#include "net/NetworkMgr.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgHostRoom.h"
#include "ui/DlgInputField.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {

void DlgLanGame::Awake() {
    DlgLanGameBase::Awake();
    if (Button* b = m_btnCreateHost.get()) b->onClick += Delegate<void()>(this, &DlgLanGame::OnBnCreateHost);
    if (Toggle* t = m_toggleVersus.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgLanGame::OnToggleVersus);
    if (Toggle* t = m_toggleStage.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgLanGame::OnToggleStage);
}

void DlgLanGame::OnEnable() {
    DlgLanGameBase::OnEnable();
    GlobalData::isSinglePlayer = false;
    // Each opening starts again in versus, whatever mode was chosen before. The toggles are then
    // set from that value without notifying, so filling them does not call the handlers.
    GlobalData::gameMode = GAME_MODE::VERSUS;
    if (Toggle* t = m_toggleVersus.get()) t->SetIsOnWithoutNotify(GlobalData::gameMode == GAME_MODE::VERSUS);
    if (Toggle* t = m_toggleStage.get()) t->SetIsOnWithoutNotify(GlobalData::gameMode == GAME_MODE::STAGE);
    NetworkMgr& network = NetworkMgr::Instance();
    network.setMaxConnections(MAX_GUESTS);
    if (InputField* f = m_inputSetName.get()) f->SetTextWithoutNotify(UserDataMgr::Instance().GetUserName());
    if (InputField* f = m_inputServerPort.get())
        f->SetTextWithoutNotify(std::to_string(network.serverPort()));
    // These two subscriptions are made on enable and removed in OnDisable. Without that pairing, a
    // dialog shown again would handle one click on a Join button twice.
    cbEditUserNameFinish += Delegate<void(const std::string&)>(this, &DlgLanGame::StoreUserName);
    cbBtnJoinServer += Delegate<void(const LanServerInfo&)>(this, &DlgLanGame::JoinServer);
}

void DlgLanGame::OnDisable() {
    DlgLanGameBase::OnDisable();
    cbEditUserNameFinish -= Delegate<void(const std::string&)>(this, &DlgLanGame::StoreUserName);
    cbBtnJoinServer -= Delegate<void(const LanServerInfo&)>(this, &DlgLanGame::JoinServer);
}

void DlgLanGame::OnToggleVersus(bool isOn) {
    // A toggle going off changes nothing; the mode is written just by the one going on, so the
    // order in which the two report does not matter.
    if (isOn) GlobalData::gameMode = GAME_MODE::VERSUS;
}

void DlgLanGame::OnToggleStage(bool isOn) {
    if (isOn) GlobalData::gameMode = GAME_MODE::STAGE;
}

void DlgLanGame::StoreUserName(const std::string& name) {
    if (!name.empty()) UserDataMgr::Instance().SetUserName(name);
}

void DlgLanGame::OnBnCreateHost() {
    // The answer comes later, when this dialog may be gone. The lambda therefore holds a Ref and
    // checks it before going on to the map list.
    const Ref<DlgLanGame> self(this);
    DlgInputField::Ask(
        StringDataMgr::GetString(StringDataMgr::DlgLanRoomName),
        StringDataMgr::GetString(StringDataMgr::DlgLanRoomNameHint),
        [self](const std::string& name) {
            DlgLanGame* dlg = self.get();
            if (!dlg) return;
            NetworkMgr::Instance().setServerName(name);
            LanDiscovery::active()->setServerName(name);
            dlg->ChooseMap();
        },
        nullptr, NetworkMgr::Instance().serverName());
}

void DlgLanGame::ChooseMap() {
    // In multi-player the list only records the choice and raises onSelectFinish.
    GlobalData::isSinglePlayer = false;
    DlgGameSelectMap* list = UIManager::Instance().OpenDialog<DlgGameSelectMap>();
    if (!list) return;
    list->ShowStageTab(true);
    const Delegate<void()> onChosen(this, &DlgLanGame::OnSelectMapFinish);
    // Removing the delegate before adding it keeps a single subscription when the map list is used
    // again, so one choice creates one host.
    list->onSelectFinish -= onChosen;
    list->onSelectFinish += onChosen;
}

void DlgLanGame::OnSelectMapFinish() {
    DlgHostRoom* room = UIManager::Instance().OpenDialog<DlgHostRoom>();
    if (room) room->SetHostMode(true);
    // The room's host replaces the start-up host and its game behind the menu.
    Game::Instance()->UnloadGame();
    GlobalData::HeroId.clear();
    // When the host cannot be created, the room just opened is closed again and the game goes back
    // to its own host. The return comes before CloseDialog, so the LAN dialog stays open for
    // another try.
    if (!ConnectMgr::Instance().CreateHost()) {
        UIManager::Instance().CloseDialog<DlgHostRoom>();
        Game::Instance()->ReturnToOwnHost(false);
        return;
    }
    NetworkMgr& network = NetworkMgr::Instance();
    network.OpenToRemotePlayers();
    CloseDialog();
    LanDiscovery* discovery = LanDiscovery::active();
    // Port and name are handed over before StartAsServer, so the announcement begins with this
    // room's values.
    discovery->setServerPort(network.serverPort());
    discovery->setServerName(network.serverName());
    discovery->StartAsServer();
}

void DlgLanGame::JoinServer(const LanServerInfo& info) {
    // A failed join leaves the dialog and its server list open; the room opens in guest mode after
    // a successful one.
    if (!Game::Instance()->JoinRoom(info.serverIP, info.serverPort)) return;
    CloseDialog();
    if (DlgHostRoom* room = UIManager::Instance().OpenDialog<DlgHostRoom>()) room->SetHostMode(false);
}

BG_REGISTER_DIALOG(DlgLanGame, DlgLanGameBase, BG_FIELD(m_btnCreateHost), BG_FIELD(m_toggleVersus),
                   BG_FIELD(m_toggleStage))

}  // namespace bg
