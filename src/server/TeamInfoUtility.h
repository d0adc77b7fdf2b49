#pragma once
// Team records between their host form and their wire form, and the team a newcomer gets.
#include <string>

#include "engine/math/Color.h"

#include "net/MsgRecords.h"
#include "server/SPlayerInfoMgr.h"

namespace bg {

class TeamInfoUtility {
public:
    static MsgTeamInfo ToMsg(const STeamInfo& info);
    static STeamInfo FromMsg(const MsgTeamInfo& msg);
    // The n-th player to join (from 1): its own team in VERSUS while there are teams for it, else
    // TEAM1; colours by joining order; every player starts as a balloon.
    // List positions of the team and colour choices, from 0; out-of-range values give the first.
    static int Team2Value(TEAM team);
    static TEAM Value2Team(int value);
    static int ColorType2Value(COLOR_TYPE color) { return static_cast<int>(color); }
    static COLOR_TYPE Value2ColorType(int value);
    static Color Value2Color(int value);

    static STeamInfo AssignTeam(const std::string& guid, int nPlayer, bool bVersus);
};

}  // namespace bg
