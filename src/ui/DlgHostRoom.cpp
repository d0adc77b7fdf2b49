/*
 * Runs the waiting room of a multiplayer match, with one line per player, for the host and for
 * joined devices. Messages drive the list: players entering or leaving and changed team info each
 * update a line found by its guid. The lines mirror CPlayerInfoMgr; the bot and watch controls
 * send requests and let the resulting messages change the display. Listeners live from OnEnable to
 * OnDisable. Starting uses the map choice held in GlobalData, while Back and a lost connection
 * share one way out to DlgLanGame.
 */
#include "ui/DlgHostRoom.h"

#include <algorithm>
#include <vector>

#include "core/AppConst.h"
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
#include "server/ComputerBomberMgr.h"
#include "server/TeamInfoUtility.h"
#include "ui/DlgLanGame.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {

void DlgHostRoom::Awake() {
    if (Button* b = m_btnStart.get()) b->onClick += Delegate<void()>(this, &DlgHostRoom::OnBnStart);
    if (Button* b = m_btnBack.get()) b->onClick += Delegate<void()>(this, &DlgHostRoom::OnBnBack);
    if (Button* b = m_btnAddBot.get()) b->onClick += Delegate<void()>(this, &DlgHostRoom::OnBnAddBot);
    if (Toggle* t = m_toggleWatch.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgHostRoom::OnToggleWatch);
    if (Dropdown* d = m_botTeam.get()) {
        d->ClearOptions();
        d->AddOptions(ListItemPlayerInfo::TeamOptions());
        // The options are filled first so that index 1, the second team entry, exists; it is set
        // without raising a change.
        d->SetValueWithoutNotify(1);
    }
    if (Dropdown* d = m_botLevel.get()) {
        d->ClearOptions();
        // The order must match the BOT_LEVEL values: the enum is cast to an index here, and
        // OnBnAddBot sends the chosen index as the level.
        d->AddOptions({StringDataMgr::GetString(StringDataMgr::LevelEasy),
                       StringDataMgr::GetString(StringDataMgr::LevelNormal),
                       StringDataMgr::GetString(StringDataMgr::LevelHard)});
        d->SetValueWithoutNotify(static_cast<int>(BOT_LEVEL::NORMAL));
    }
}

void DlgHostRoom::OnEnable() {
    MessageHelper::AddListener(MessageName::PLAYER_ENTER,
                               MessageHandler<const MsgPlayerInfo&>(this, &DlgHostRoom::OnPlayerEnter));
    MessageHelper::AddListener(MessageName::PLAYER_LEAVE,
                               MessageHandler<const MsgRoleGuid&>(this, &DlgHostRoom::OnPlayerLeave));
    MessageHelper::AddListener(MessageName::UPDATE_TEAM_INFO,
                               MessageHandler<const std::string&>(this, &DlgHostRoom::OnUpdateTeamInfo));
    MessageHelper::AddListener(MessageName::DISCONNECT, MessageHandler<>(this, &DlgHostRoom::OnDisconnect));
    // Applies the stored flag again, because the mode caption and the team choice depend on the
    // gameMode in force at this showing.
    SetHostMode(m_bHost);
    // Lines of the players announced before the room opened.
    for (const CPlayerInfo& player : CPlayerInfoMgr::Instance().AllPlayerInfo()) {
        // Known players go through the same handler as newcomers; it skips a guid that already has
        // a line, so showing the room again makes no doubles.
        MsgPlayerInfo msg;
        msg.guid = player.guidPlayer;
        msg.userName = player.userName;
        OnPlayerEnter(msg);
    }
}

// Each removal names the same message, object and method as its AddListener in OnEnable; a
// listener added there needs its counterpart here.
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

// May be called before or after lines exist: it stores the flag for lines still to come and
// updates those already there. Only computer bombers can be removed, and only by the host.
void DlgHostRoom::SetHostMode(bool bHost) {
    m_bHost = bHost;
    if (SceneObject* ui = m_serverUI.get()) ui->SetActive(bHost);
    // Outside versus every bomber plays on the first team.
    if (Dropdown* d = m_botTeam.get()) d->setInteractable(GlobalData::gameMode == GAME_MODE::VERSUS);
    if (RectTransform* content = m_content.get())
        for (Transform* child : content->transform().children())
            if (auto* line = child->gameObject().GetComponent<ListItemPlayerInfo>())
                line->SetRemovable(bHost &&
                                   ComputerBomberMgr::Instance().IsComputer(line->info().guidPlayer));
    if (Text* t = m_textMode.get())
        t->setText(StringDataMgr::GetString(GlobalData::gameMode == GAME_MODE::VERSUS
                                                ? StringDataMgr::ModeVersus
                                                : StringDataMgr::ModeStage));
}

ListItemPlayerInfo* DlgHostRoom::FindLine(const std::string& guidPlayer) const {
    RectTransform* content = m_content.get();
    if (!content) return nullptr;
    for (Transform* child : content->transform().children()) {
        // A hidden child is never taken for a player's line, so a line must be active before it
        // can be found.
        if (!child->gameObject().activeSelf()) continue;
        auto* line = child->gameObject().GetComponent<ListItemPlayerInfo>();
        if (line && line->info().guidPlayer == guidPlayer) return line;
    }
    return nullptr;
}

// Counts the direct children, hidden ones too, so it can exceed the number of lines FindLine is
// able to return.
int DlgHostRoom::lineCount() const {
    RectTransform* content = m_content.get();
    return content ? static_cast<int>(content->transform().children().size()) : 0;
}

void DlgHostRoom::OnPlayerEnter(const MsgPlayerInfo& msg) {
    RectTransform* content = m_content.get();
    if (!content) return;
    // Lines of a host that is gone (the device's start-up host, replaced by the room's) go.
    const std::vector<Transform*> children = content->transform().children();
    for (Transform* child : children) {
        auto* old = child->gameObject().GetComponent<ListItemPlayerInfo>();
        CPlayerInfo known;
        if (old && !CPlayerInfoMgr::Instance().GetPlayerInfo(old->info().guidPlayer, known))
            Engine::Instance().DestroyImmediate(&child->gameObject());
    }
    // Checked after the clean-up above: a second message for the same guid keeps the existing line
    // instead of adding another.
    if (FindLine(msg.guid)) return;
    auto* line = GoFunc::LoadSceneObject<ListItemPlayerInfo>(m_templateItem, &content->transform(), true);
    if (!line) return;
    // Needed before OnUpdateTeamInfo below, whose FindLine passes over inactive lines.
    line->gameObject().SetActive(true);
    line->SetPlayer({msg.guid, msg.userName}, msg.guid == GlobalData::HeroId,
                    GlobalData::gameMode == GAME_MODE::VERSUS);
    line->SetRemovable(m_bHost && ComputerBomberMgr::Instance().IsComputer(msg.guid));
    // Team info may have been recorded before this line existed; it is fetched now instead of
    // waiting for the next update message.
    OnUpdateTeamInfo(msg.guid);
}

// Needs both a line and recorded team info and otherwise does nothing, so the two may arrive in
// either order: OnPlayerEnter calls this again once the line is there.
void DlgHostRoom::OnUpdateTeamInfo(const std::string& guid) {
    CTeamInfo team;
    ListItemPlayerInfo* line = FindLine(guid);
    if (!line || !CPlayerInfoMgr::Instance().GetTeamInfo(guid, team)) return;
    line->UpdateTeamInfo(team.guid, team.team, team.roleType, team.color);
    if (Toggle* t = m_toggleWatch.get(); t && guid == GlobalData::HeroId)
        t->SetIsOnWithoutNotify(team.team == TEAM::NONE);
    // A newcomer is recorded as no bomber of its own: this player plays its chosen kind.
    const auto& kinds = line->roleTypes();
    // Goes on only for this player's own line when its role type isn't among those the line
    // offers. The message sent below carries an offered type, so the update that follows it stops
    // here and the exchange ends.
    if (guid != GlobalData::HeroId || kinds.empty() ||
        std::find(kinds.begin(), kinds.end(), team.roleType) != kinds.end())
        return;
    const ROLE_TYPE last = UserDataMgr::Instance().lastUserRole();
    MsgTeamInfo msg;
    msg.guid = team.guid;
    msg.team = team.team;
    msg.color = team.color;
    // The role last used wins if the line offers it, else the first offered one is taken; kinds is
    // known not to be empty here.
    msg.roleType = std::find(kinds.begin(), kinds.end(), last) != kinds.end() ? last : kinds.front();
    GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, msg);
}

void DlgHostRoom::OnPlayerLeave(const MsgRoleGuid& msg) {
    // A guid without a line, such as one already removed by the clean-up in OnPlayerEnter, is
    // ignored.
    if (ListItemPlayerInfo* line = FindLine(msg.guid))
        Engine::Instance().DestroyImmediate(&line->gameObject());
}

void DlgHostRoom::OnDisconnect() {
    OnBnBack();
}

void DlgHostRoom::OnBnStart() {
    const auto& client = NetworkMgr::Instance().client();
    // Starting needs the host's own client to be connected as well; until then the click has no
    // effect.
    if (!m_bHost || !client || !client->isConnected()) return;
    // The room stops announcing itself before the match begins, so it is no longer offered to
    // devices looking for one.
    LanDiscovery::active()->StopBroadcast();
    Game::Instance()->StartGame(GlobalData::gameMode, GlobalData::isSelectStage, GlobalData::selectStage,
                                GlobalData::selectCustomMap);
}

// Asks for one computer bomber; its line appears through OnPlayerEnter, not here. In versus the
// team choice then moves on by one, and from the last index, MAX_TEAM - 1, the remainder leads
// back to 0.
void DlgHostRoom::OnBnAddBot() {
    if (!m_bHost) return;
    MsgAddComputerBomber msg;
    const Dropdown* team = m_botTeam.get();
    msg.team = GlobalData::gameMode == GAME_MODE::VERSUS && team ? TeamInfoUtility::Value2Team(team->value())
                                                                 : TEAM::TEAM1;
    const Dropdown* level = m_botLevel.get();
    // The dropdown's index is the level itself; without the dropdown a normal bot is asked for.
    msg.level = level ? level->value() : static_cast<int32_t>(BOT_LEVEL::NORMAL);
    GameFunc::SendMsg(MsgDefine::AddComputerBomber, msg);
    // The next one on the next team: three clicks seat three rivals of their own.
    if (Dropdown* d = m_botTeam.get(); d && GlobalData::gameMode == GAME_MODE::VERSUS)
        d->SetValueWithoutNotify((d->value() + 1) % AppConst::MAX_TEAM);
}

// A watching host plays no bomber of its own: the match is the others', computer bombers included.
void DlgHostRoom::OnToggleWatch(bool isOn) {
    CTeamInfo team;
    // Without a recorded team there is no role or colour to carry over, so nothing is sent.
    if (!m_bHost || !CPlayerInfoMgr::Instance().GetTeamInfo(GlobalData::HeroId, team)) return;
    MsgTeamInfo msg;
    msg.guid = team.guid;
    // Ending the watch puts the host on TEAM1, whichever team it had before. OnUpdateTeamInfo
    // later sets the toggle from the recorded team without raising a change, so the answer doesn't
    // send another request.
    msg.team = isOn ? TEAM::NONE : TEAM::TEAM1;
    msg.roleType = team.roleType;
    msg.color = team.color;
    GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, msg);
}

void DlgHostRoom::OnBnBack() {
    // The room closes before the connection is given up: once OnDisable has run, a DISCONNECT
    // raised by the change of host finds no listener here to start a second way back.
    CloseDialog();
    LanDiscovery::active()->StopBroadcast();
    Game::Instance()->ReturnToOwnHost(false);
    UIManager::Instance().OpenDialog<DlgLanGame>();
}

BG_REGISTER_DIALOG(DlgHostRoom, DlgBase, BG_FIELD(m_templateItem), BG_FIELD(m_content), BG_FIELD(m_serverUI),
                   BG_FIELD(m_btnStart), BG_FIELD(m_btnBack), BG_FIELD(m_textMode), BG_FIELD(m_botTeam),
                   BG_FIELD(m_botLevel), BG_FIELD(m_btnAddBot), BG_FIELD(m_toggleWatch))

}  // namespace bg
