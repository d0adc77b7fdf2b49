#include "ui/DlgHostRoom.h"

#include <algorithm>
#include <vector>

#include "core/GoFunc.h"
#include "core/MessageHelper.h"
#include "engine/Engine.h"
#include "net/CPlayerInfoMgr.h"
#include "net/GameFunc.h"
#include "net/LanDiscovery.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgLanGame.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {

void DlgHostRoom::Awake() {
    if (Button* b = m_btnStart.get()) b->onClick += Delegate<void()>(this, &DlgHostRoom::OnBnStart);
    if (Button* b = m_btnBack.get()) b->onClick += Delegate<void()>(this, &DlgHostRoom::OnBnBack);
}

void DlgHostRoom::OnEnable() {
    MessageHelper::AddListener(MessageName::PLAYER_ENTER,
                               MessageHandler<const MsgPlayerInfo&>(this, &DlgHostRoom::OnPlayerEnter));
    MessageHelper::AddListener(MessageName::PLAYER_LEAVE,
                               MessageHandler<const MsgRoleGuid&>(this, &DlgHostRoom::OnPlayerLeave));
    MessageHelper::AddListener(MessageName::UPDATE_TEAM_INFO,
                               MessageHandler<const std::string&>(this, &DlgHostRoom::OnUpdateTeamInfo));
    MessageHelper::AddListener(MessageName::DISCONNECT, MessageHandler<>(this, &DlgHostRoom::OnDisconnect));
    SetHostMode(m_bHost);
    // Lines of the players announced before the room opened.
    for (const CPlayerInfo& player : CPlayerInfoMgr::Instance().AllPlayerInfo()) {
        MsgPlayerInfo msg;
        msg.guid = player.guidPlayer;
        msg.userName = player.userName;
        OnPlayerEnter(msg);
    }
}

void DlgHostRoom::OnDisable() {
    MessageHelper::RemoveListener(MessageName::PLAYER_ENTER,
                                  MessageHandler<const MsgPlayerInfo&>(this, &DlgHostRoom::OnPlayerEnter));
    MessageHelper::RemoveListener(MessageName::PLAYER_LEAVE,
                                  MessageHandler<const MsgRoleGuid&>(this, &DlgHostRoom::OnPlayerLeave));
    MessageHelper::RemoveListener(MessageName::UPDATE_TEAM_INFO,
                                  MessageHandler<const std::string&>(this, &DlgHostRoom::OnUpdateTeamInfo));
    MessageHelper::RemoveListener(MessageName::DISCONNECT,
                                  MessageHandler<>(this, &DlgHostRoom::OnDisconnect));
}

void DlgHostRoom::SetHostMode(bool bHost) {
    m_bHost = bHost;
    if (SceneObject* ui = m_serverUI.get()) ui->SetActive(bHost);
    if (Text* t = m_textMode.get())
        t->setText(StringDataMgr::GetString(GlobalData::gameMode == GAME_MODE::VERSUS
                                                ? StringDataMgr::ModeVersus
                                                : StringDataMgr::ModeStage));
}

ListItemPlayerInfo* DlgHostRoom::FindLine(const std::string& guidPlayer) const {
    RectTransform* content = m_content.get();
    if (!content) return nullptr;
    for (Transform* child : content->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* line = child->gameObject().GetComponent<ListItemPlayerInfo>();
        if (line && line->info().guidPlayer == guidPlayer) return line;
    }
    return nullptr;
}

int DlgHostRoom::lineCount() const {
    RectTransform* content = m_content.get();
    return content ? static_cast<int>(content->transform().children().size()) : 0;
}

void DlgHostRoom::OnPlayerEnter(const MsgPlayerInfo& msg) {
    RectTransform* content = m_content.get();
    if (!content || FindLine(msg.guid)) return;
    auto* line = GoFunc::LoadSceneObject<ListItemPlayerInfo>(m_templateItem, &content->transform(), true);
    if (!line) return;
    line->gameObject().SetActive(true);
    line->SetPlayer({msg.guid, msg.userName}, msg.guid == GlobalData::HeroId,
                    GlobalData::gameMode == GAME_MODE::VERSUS);
    OnUpdateTeamInfo(msg.guid);
}

void DlgHostRoom::OnUpdateTeamInfo(const std::string& guid) {
    CTeamInfo team;
    ListItemPlayerInfo* line = FindLine(guid);
    if (!line || !CPlayerInfoMgr::Instance().GetTeamInfo(guid, team)) return;
    line->UpdateTeamInfo(team.guid, team.team, team.roleType, team.color);
    // A newcomer is recorded as no bomber of its own: this player plays its chosen kind.
    const auto& kinds = line->roleTypes();
    if (guid != GlobalData::HeroId || kinds.empty() ||
        std::find(kinds.begin(), kinds.end(), team.roleType) != kinds.end())
        return;
    const ROLE_TYPE last = UserDataMgr::Instance().lastUserRole();
    MsgTeamInfo msg;
    msg.guid = team.guid;
    msg.team = team.team;
    msg.color = team.color;
    msg.roleType = std::find(kinds.begin(), kinds.end(), last) != kinds.end() ? last : kinds.front();
    GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, msg);
}

void DlgHostRoom::OnPlayerLeave(const MsgRoleGuid& msg) {
    if (ListItemPlayerInfo* line = FindLine(msg.guid))
        Engine::Instance().DestroyImmediate(&line->gameObject());
}

void DlgHostRoom::OnDisconnect() {
    OnBnBack();
}

void DlgHostRoom::OnBnStart() {
    const auto& client = NetworkMgr::Instance().client();
    if (!m_bHost || !client || !client->isConnected()) return;
    LanDiscovery::active()->StopBroadcast();
    Game::Instance()->StartGame(GlobalData::gameMode, GlobalData::isSelectStage, GlobalData::selectStage,
                                GlobalData::selectCustomMap);
}

void DlgHostRoom::OnBnBack() {
    CloseDialog();
    LanDiscovery::active()->StopBroadcast();
    Game::Instance()->ReturnToOwnHost(false);
    UIManager::Instance().OpenDialog<DlgLanGame>();
}

BG_REGISTER_DIALOG(DlgHostRoom, DlgBase, BG_FIELD(m_templateItem), BG_FIELD(m_content), BG_FIELD(m_serverUI),
                   BG_FIELD(m_btnStart), BG_FIELD(m_btnBack), BG_FIELD(m_textMode))

}  // namespace bg
