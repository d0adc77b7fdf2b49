// The match's lives, scores and end rules.
#include <algorithm>

#include "core/AppConst.h"
#include "engine/Log.h"
#include "net/MsgDefine.h"
#include "net/NetworkFunc.h"
#include "net/NetworkMgr.h"
#include "server/GameServer.h"
#include "server/RoleScore.h"
#include "server/SPlayerInfoMgr.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

// The order matters on a tie: the stable sorts in ProcessVersusOver leave equal teams in this
// order, and the last one is taken as the best.
constexpr TEAM kPlayerTeams[] = {TEAM::TEAM1, TEAM::TEAM2, TEAM::TEAM3, TEAM::TEAM4};

// A guid without an entry reads as 0. The find keeps the const dictionary unchanged, where
// operator[] would insert an entry.
int32_t ValueOr0(const tsl::ordered_map<std::string, int32_t>& dict, const std::string& key) {
    auto it = dict.find(key);
    return it == dict.end() ? 0 : it->second;
}

void SendLife(const std::string& guid, int32_t nLife) {
    MsgUpdateLife msg;
    msg.guidRole = guid;
    msg.nLife = nLife;
    NetworkFunc::SendMsgToPlayer(guid, MsgDefine::UpdateLife, msg);
}

}  // namespace

int32_t GameServer::GetLife(const std::string& guidRole) const {
    return ValueOr0(m_dictLife, guidRole);
}
int32_t GameServer::GetScore(const std::string& guidRole) const {
    return ValueOr0(m_dictScore, guidRole);
}
int32_t GameServer::GetKill(const std::string& guidRole) const {
    return ValueOr0(m_dictKill, guidRole);
}

// Rebuilds the three dictionaries from the registered players, so nothing of the last match
// remains. An entry here is also what marks a guid as a player: PrepareRebornPlayer and
// ProcessKillEnemyScore ignore a role without one.
void GameServer::ResetPlayerInfo() {
    m_dictLife.clear();
    m_dictScore.clear();
    m_dictKill.clear();
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo()) {
        m_dictLife[player.guidPlayer] = AppConst::LIFE_AMOUNT;
        m_dictScore[player.guidPlayer] = 0;
        m_dictKill[player.guidPlayer] = 0;
    }
    BroadcastLife();
}

void GameServer::BroadcastLife() {
    for (const auto& [guid, nLife] : m_dictLife)
        SendLife(guid, nLife);
}

// A role without a life entry loses nothing and gets no rebirth information. The count stops at 0:
// 1 becomes 0, and 0 stays 0.
void GameServer::PrepareRebornPlayer(const SRole& role) {
    auto it = m_dictLife.find(role.guid());
    if (it == m_dictLife.end()) return;
    // Entries of a tsl::ordered_map are read-only through it->second; writing goes through
    // value().
    it.value() = std::max(0, it->second - 1);
    Log::Info("GameServer: player {0} lost a life, {1} left.", role.guid(), it->second);
    SendLife(role.guid(), it->second);
    SaveRebornInfo(role);
}

// Credits the kill to the attacker, not to the dead role passed in. Nothing is counted when the
// role is worth no points, has no attacker, or was killed by something without a score entry, such
// as an enemy.
void GameServer::ProcessKillEnemyScore(const SRole& role) {
    const int32_t points = RoleScore::GetKillRoleScore(role.roleType());
    const std::string& attacker = role.guidAttacker();
    if (points <= 0 || attacker.empty()) return;
    auto score = m_dictScore.find(attacker);
    if (score == m_dictScore.end()) return;
    score.value() += points;
    const int32_t nKill = ++m_dictKill[attacker];
    // The message carries the totals after the kill, not the gain: a score of 30 and a kill worth
    // 20 send 50.
    MsgUpdateScore msg;
    msg.guidRole = attacker;
    msg.nScore = score->second;
    msg.nKillAmount = nKill;
    NetworkFunc::SendMsgToPlayer(attacker, MsgDefine::UpdateScore, msg);
}

// A player team's count is the sum over its players, so lives of 2 and 0 give 2. A team without
// players gives 0, which the end rules read as out.
int32_t GameServer::GetTeamCanDieRoleLife(TEAM team) const {
    if (team == TEAM::NEUTRAL) return RoleMgr::Instance().GetTeamCanDieRoleCount(TEAM::NEUTRAL);
    int32_t lives = 0;
    for (const std::string& guid : TeamPlayers(team))
        lives += ValueOr0(m_dictLife, guid);
    return lives;
}

int32_t GameServer::GetTeamScore(TEAM team) const {
    int32_t score = 0;
    for (const std::string& guid : TeamPlayers(team))
        score += ValueOr0(m_dictScore, guid);
    return score;
}

// TEAM::NONE is a valid argument too: FinishVersus uses it to find the watchers.
std::vector<std::string> GameServer::TeamPlayers(TEAM team) const {
    std::vector<std::string> guids;
    for (const STeamInfo& info : SPlayerInfoMgr::Instance().GetTeamPlayerInfoList(team))
        guids.push_back(info.guid);
    return guids;
}

bool GameServer::FuncSortTeamByRoleCount(TEAM a, TEAM b) const {
    return GetTeamCanDieRoleLife(a) < GetTeamCanDieRoleLife(b);
}

// Score only decides between equal lives: 2 lives with 500 points still sort below 3 lives with
// 10.
bool GameServer::FuncSortTeamByRoleCountAndScore(TEAM a, TEAM b) const {
    const int32_t livesA = GetTeamCanDieRoleLife(a);
    const int32_t livesB = GetTeamCanDieRoleLife(b);
    if (livesA != livesB) return livesA < livesB;
    return GetTeamScore(a) < GetTeamScore(b);
}

void GameServer::ProcessGameOver() {
    switch (GlobalData::gameMode) {
        case GAME_MODE::STAGE:
            ProcessStageOver();
            break;
        case GAME_MODE::ENDLESS:
            ProcessEndlessOver();
            break;
        case GAME_MODE::VERSUS:
            ProcessVersusOver();
            break;
    }
}

// The loss looks at TEAM1's lives together, so a player at 0 does not end the stage while a
// teammate has one left.
void GameServer::ProcessStageOver() {
    // A win first: the last enemy leaving in the frame the time or the last life runs out wins.
    if (GetTeamCanDieRoleLife(TEAM::NEUTRAL) <= 0)
        EndMatch(OVER_TYPE::WIN);
    else if (GetTeamCanDieRoleLife(TEAM::TEAM1) <= 0 || m_timeLeft <= 0)
        EndMatch(OVER_TYPE::LOSE);
}

// The time left plays no part here, and SHOW_SCORE leaves m_winningTeam as it was.
void GameServer::ProcessEndlessOver() {
    if (GetTeamCanDieRoleLife(TEAM::TEAM1) <= 0) EndMatch(OVER_TYPE::SHOW_SCORE);
}

// Common end of the stage and endless rules. The versus rules end a match without it, because
// their teams get different results.
void GameServer::EndMatch(OVER_TYPE overType) {
    if (overType == OVER_TYPE::WIN) m_winningTeam = TEAM::TEAM1;
    SendGameOverToAll(overType);
    m_gameState = GAME_STATE::GAME_OVER;
    SavePlayerItem();
}

void GameServer::ProcessVersusOver() {
    if (!m_timeoutProcessVersus.IsTimeOut(VERSUS_CHECK_INTERVAL)) return;
    m_timeoutProcessVersus.Start();
    std::vector<TEAM> teams(std::begin(kPlayerTeams), std::end(kPlayerTeams));
    if (m_timeLeft > 0) {
        for (TEAM team : teams) {
            // A team without players has 0 lives, so the first check already notes it as out, and
            // SendGameOverToTeam then has nobody to tell. That is how a match of two teams ends:
            // two empty teams and one beaten team make the three entries tested below.
            if (m_dictOverTeam.contains(team) || GetTeamCanDieRoleLife(team) > 0) continue;
            SendGameOverToTeam(team, OVER_TYPE::LOSE);
            m_dictOverTeam[team] = true;
        }
        if (m_dictOverTeam.size() < 3) return;
        // The sort is ascending, so the team with lives left comes last: lives of 0, 2, 0, 0 put
        // TEAM2 at the back.
        std::stable_sort(teams.begin(), teams.end(),
                         [this](TEAM a, TEAM b) { return FuncSortTeamByRoleCount(a, b); });
        SendGameOverToTeam(teams.back(), OVER_TYPE::WIN);
        m_gameState = GAME_STATE::GAME_OVER;
        FinishVersus(teams.back());
        return;
    }
    m_gameState = GAME_STATE::GAME_OVER;
    // Time is up with several teams possibly still in, so lives decide first and score second.
    std::stable_sort(teams.begin(), teams.end(),
                     [this](TEAM a, TEAM b) { return FuncSortTeamByRoleCountAndScore(a, b); });
    TEAM winner = TEAM::NONE;
    for (size_t i = 0; i < teams.size(); ++i) {
        // A team already out was told so when it fell and gets no second message. Should it sort
        // last, winner stays NONE.
        if (m_dictOverTeam.contains(teams[i])) continue;
        const bool last = i + 1 == teams.size();
        SendGameOverToTeam(teams[i], last ? OVER_TYPE::WIN : OVER_TYPE::LOSE);
        m_dictOverTeam[teams[i]] = true;
        if (last) winner = teams[i];
    }
    FinishVersus(winner);
}

void GameServer::FinishVersus(TEAM winner) {
    // With winner NONE this asks for the watchers' list, but either branch then gives NONE.
    m_winningTeam = TeamPlayers(winner).empty() ? TEAM::NONE : winner;
    // Watchers belong to none of the four teams, so no message of ProcessVersusOver has reached
    // them yet.
    const std::vector<std::string> watchers = TeamPlayers(TEAM::NONE);
    if (watchers.empty()) return;
    std::vector<std::string> guids;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        guids.push_back(player.guidPlayer);
    const MsgGameOver msg = BuildGameOver(OVER_TYPE::SHOW_SCORE, guids);
    for (const std::string& guid : watchers)
        NetworkFunc::SendMsgToPlayer(guid, MsgDefine::GameOver, msg);
}

// The three lists run in parallel: the same index in guids, scores and kills means the same
// player.
MsgGameOver GameServer::BuildGameOver(OVER_TYPE overType, const std::vector<std::string>& guids) const {
    MsgGameOver msg;
    msg.overType = overType;
    for (const std::string& guid : guids) {
        msg.guids.push_back(guid);
        msg.scores.push_back(ValueOr0(m_dictScore, guid));
        msg.kills.push_back(ValueOr0(m_dictKill, guid));
    }
    return msg;
}

void GameServer::SendGameOverToAll(OVER_TYPE overType) {
    std::vector<std::string> guids;
    for (const SPlayerInfo& player : SPlayerInfoMgr::Instance().AllPlayerInfo())
        guids.push_back(player.guidPlayer);
    NetworkMgr::Instance().server().SendToAll(MsgDefine::GameOver, BuildGameOver(overType, guids));
}

// The message lists only this team's own players, unlike SendGameOverToAll, which lists everyone.
void GameServer::SendGameOverToTeam(TEAM team, OVER_TYPE overType) {
    const std::vector<std::string> guids = TeamPlayers(team);
    if (guids.empty()) return;
    const MsgGameOver msg = BuildGameOver(overType, guids);
    for (const std::string& guid : guids)
        NetworkFunc::SendMsgToPlayer(guid, MsgDefine::GameOver, msg);
}

}  // namespace bg
