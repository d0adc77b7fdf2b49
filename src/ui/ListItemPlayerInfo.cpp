/*
 * Ties a player's line to the team record kept for it, translating between enum values and
 * drop-down positions. SetPlayer fills in the name and decides which controls answer;
 * UpdateTeamInfo stores the record and moves the drop-downs silently. A choice by the user goes
 * the other way: a copy of the record with one field changed is sent as a message, and m_teamInfo
 * stays as it was until UpdateTeamInfo is called again.
 */
#include "ui/ListItemPlayerInfo.h"

#include <algorithm>
#include <string>

#include "engine/Enum.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/OwnRoleInfoMgr.h"
#include "server/TeamInfoUtility.h"
#include "world/GlobalData.h"
#include "world/TeamMarker.h"

namespace bg {

std::vector<std::string> ListItemPlayerInfo::TeamOptions() {
    // Each team's shape, as above its bombers in play, so that a team does not read by colour alone.
    std::vector<std::string> teams;
    // The order must follow Team2Value, whose result serves as the drop-down position. Positions
    // count from 0 and labels from 1, so value 0 reads "Team 1".
    for (const TEAM team : {TEAM::TEAM1, TEAM::TEAM2, TEAM::TEAM3, TEAM::TEAM4})
        teams.push_back(std::string(TeamMarker::Symbol(team)) + " Team " +
                        std::to_string(TeamInfoUtility::Team2Value(team) + 1));
    return teams;
}

void ListItemPlayerInfo::Awake() {
    std::vector<std::string> names;
    for (const OwnRoleInfo& role : OwnRoleInfoMgr::Instance().GetOwnRoleInfo()) {
        if (!role.bOwn) continue;
        // The two lists grow together, so a position in the drop-down is also an index into
        // m_listRoleType. If the first and third of three kinds are owned, they get positions 0
        // and 1.
        m_listRoleType.push_back(role.roleType);
        names.push_back(EnumName(role.roleType));
    }
    if (Dropdown* d = m_selectTeam.get()) {
        d->ClearOptions();
        d->AddOptions(TeamOptions());
        d->onValueChanged += Delegate<void(int)>(this, &ListItemPlayerInfo::OnTeamChanged);
    }
    if (Dropdown* d = m_selectColor.get()) {
        d->ClearOptions();
        // The order has to match ColorType2Value and Value2ColorType, which convert by position.
        d->AddOptions({"Blue", "Pink", "Teal", "Violet", "Magenta"});
        d->onValueChanged += Delegate<void(int)>(this, &ListItemPlayerInfo::OnColorChanged);
    }
    if (Dropdown* d = m_selectRole.get()) {
        d->ClearOptions();
        d->AddOptions(names);
        d->onValueChanged += Delegate<void(int)>(this, &ListItemPlayerInfo::OnRoleChanged);
    }
    if (Button* b = m_btnRemove.get()) b->onClick += Delegate<void()>(this, &ListItemPlayerInfo::OnBnRemove);
    // The button stays hidden until SetRemovable(true) is called.
    SetRemovable(false);
}

void ListItemPlayerInfo::SetRemovable(bool bRemovable) {
    if (Button* b = m_btnRemove.get()) b->gameObject().SetActive(bRemovable);
}

// Only sends the request; the line itself is not touched here.
void ListItemPlayerInfo::OnBnRemove() {
    MsgRoleGuid msg;
    msg.guid = m_info.guidPlayer;
    GameFunc::SendMsg(MsgDefine::RemoveComputerBomber, msg);
}

void ListItemPlayerInfo::SetPlayer(const CPlayerInfo& info, bool bLocal, bool bVersus) {
    m_info = info;
    if (Text* t = m_text.get()) t->setText(info.userName);
    if (Dropdown* d = m_selectTeam.get()) d->setInteractable(bLocal && bVersus);
    if (Dropdown* d = m_selectColor.get()) d->setInteractable(bLocal);
    if (Dropdown* d = m_selectRole.get()) d->setInteractable(bLocal);
}

void ListItemPlayerInfo::UpdateTeamInfo(const std::string& guid, TEAM team, ROLE_TYPE roleType,
                                        COLOR_TYPE color) {
    m_teamInfo = {guid, team, roleType, color};
    // Set without notifying, or showing a recorded value would run the change handlers and send it
    // out again.
    if (Dropdown* d = m_selectTeam.get()) d->SetValueWithoutNotify(TeamInfoUtility::Team2Value(team));
    if (Dropdown* d = m_selectColor.get()) d->SetValueWithoutNotify(TeamInfoUtility::ColorType2Value(color));
    const auto kind = std::find(m_listRoleType.begin(), m_listRoleType.end(), roleType);
    // A kind missing from the list has no position; the end iterator would give one past the last
    // option.
    if (Dropdown* d = m_selectRole.get(); d && kind != m_listRoleType.end())
        d->SetValueWithoutNotify(static_cast<int>(kind - m_listRoleType.begin()));
}

bool ListItemPlayerInfo::IsLocalLine() const {
    // Before the first UpdateTeamInfo the guid is empty, and the check keeps it from matching a
    // HeroId that is empty too.
    return !m_teamInfo.guid.empty() && m_teamInfo.guid == GlobalData::HeroId;
}

void ListItemPlayerInfo::Send(const CTeamInfo& change) {
    if (!IsLocalLine()) return;
    MsgTeamInfo msg;
    msg.guid = change.guid;
    msg.team = change.team;
    msg.roleType = change.roleType;
    msg.color = change.color;
    GameFunc::SendMsg(MsgDefine::UpdateTeamInfo, msg);
}

void ListItemPlayerInfo::OnTeamChanged(int value) {
    // Starting from the recorded info leaves the other fields of the message unchanged.
    CTeamInfo change = m_teamInfo;
    change.team = TeamInfoUtility::Value2Team(value);
    Send(change);
}

void ListItemPlayerInfo::OnColorChanged(int value) {
    CTeamInfo change = m_teamInfo;
    change.color = TeamInfoUtility::Value2ColorType(value);
    Send(change);
}

void ListItemPlayerInfo::OnRoleChanged(int value) {
    // Guards the index below: with two owned kinds only 0 and 1 pass.
    if (value < 0 || value >= static_cast<int>(m_listRoleType.size())) return;
    CTeamInfo change = m_teamInfo;
    change.roleType = m_listRoleType[static_cast<size_t>(value)];
    Send(change);
}

BG_REGISTER_COMPONENT(ListItemPlayerInfo, Component, BG_FIELD(m_text), BG_FIELD(m_selectTeam),
                      BG_FIELD(m_selectColor), BG_FIELD(m_selectRole), BG_FIELD(m_btnRemove))

}  // namespace bg
