/*
 * Copies team records field by field between host and wire form, and maps teams and colours to
 * list positions counted from 0. AssignTeam builds a newcomer's record from the same mappings, so
 * it shares their fallback to the first entry.
 */
#include "server/TeamInfoUtility.h"

#include "core/AppConst.h"

namespace bg {

MsgTeamInfo TeamInfoUtility::ToMsg(const STeamInfo& info) {
    MsgTeamInfo msg;
    msg.guid = info.guid;
    msg.team = info.team;
    msg.roleType = info.roleType;
    msg.color = info.color;
    return msg;
}

STeamInfo TeamInfoUtility::FromMsg(const MsgTeamInfo& msg) {
    // Filled by position, so the order here must follow the order of STeamInfo's fields.
    return {msg.guid, msg.team, msg.roleType, msg.color};
}

int TeamInfoUtility::Team2Value(TEAM team) {
    const int value = static_cast<int>(team) - static_cast<int>(TEAM::TEAM1);
    return value >= 0 && value < AppConst::MAX_TEAM ? value : 0;
}

TEAM TeamInfoUtility::Value2Team(int value) {
    if (value < 0 || value >= AppConst::MAX_TEAM) return TEAM::TEAM1;
    return static_cast<TEAM>(static_cast<int>(TEAM::TEAM1) + value);
}

COLOR_TYPE TeamInfoUtility::Value2ColorType(int value) {
    return value >= 0 && value <= 4 ? static_cast<COLOR_TYPE>(value) : COLOR_TYPE::COLOR_1;
}

Color TeamInfoUtility::Value2Color(int value) {
    switch (value) {
        case 1:
            return AppConst::COLOR_2;
        case 2:
            return AppConst::COLOR_3;
        case 3:
            return AppConst::COLOR_4;
        default:
            return AppConst::COLOR_1;
    }
}

STeamInfo TeamInfoUtility::AssignTeam(const std::string& guid, int nPlayer, bool bVersus) {
    STeamInfo info;
    info.guid = guid;
    // Player 1 has position 0 and gets TEAM1; in versus, player MAX_TEAM + 1 is out of range and
    // gets TEAM1 again.
    info.team = bVersus ? Value2Team(nPlayer - 1) : TEAM::TEAM1;
    info.color = Value2ColorType(nPlayer - 1);
    info.roleType = ROLE_TYPE::Balloon;
    return info;
}

}  // namespace bg
