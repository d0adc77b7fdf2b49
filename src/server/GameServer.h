#pragma once
// The host's authority over a match: one host-side role per role of the match, deaths, pick-ups,
// rebirths, lives, scores and the end of the match. Positions are the host's own client's: the
// host-side roles read its role objects, and its role registry and map view are the host's view.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/SceneSingleton.h"
#include "core/TimeOut.h"
#include "engine/Enum.h"
#include "map/MapData.h"
#include "net/MsgRecords.h"
#include "server/RebornInfo.h"
#include "server/SRole.h"

namespace bg {

#define BG_GAME_STATE(X) X(NONE, 0) X(WAITING, 1) X(PLAYING, 2) X(GAME_OVER, 3)
BG_DEFINE_ENUM(GAME_STATE, BG_GAME_STATE)

class GameServer : public SceneSingleton<GameServer> {
public:
    using OVER_TYPE = MsgGameOver::OVER_TYPE;
    static constexpr float START_PROTECT_TIME = 2.0f;  // the end rules wait this long after a start
    static constexpr float VERSUS_CHECK_INTERVAL = 0.1f;
    static constexpr float ENDLESS_BORN_INTERVAL = 1.0f;

    // The map of the current match; set by the host's loading, never cleared.
    static inline std::shared_ptr<MapData> curtMapData;

    GAME_STATE gameState() const { return m_gameState; }
    float timeLeft() const { return m_timeLeft; }
    // The team told it won the last match (TEAM1 for a stage won), or NONE: none yet, none won, or
    // a versus win that went to a team without players.
    TEAM winningTeam() const { return m_winningTeam; }

    void OnStartServer();
    void OnStopServer();

    void StartGame();
    // Host-side roles for every role of the own client, with the items kept from the last match.
    void GenerateServerRole();
    void GenerateServerRole(const std::string& guidRole, const std::vector<MAP_ITEM>* items);
    void OnRebornRole(const std::string& guidRole, ROLE_TYPE roleType, bool bStartInvincible) {
        OnRebornPlayer(guidRole, roleType, bStartInvincible);
    }
    void OnRebornPlayer(const std::string& guidRole, ROLE_TYPE roleType, bool bStartInvincible);
    void OnSelectRole(const std::string& guidRole, ROLE_TYPE roleType);
    void ChangeRole(const std::string& guidRole, ROLE_TYPE roleType);
    void ContinueGame();
    void ExitGame();
    void OnClearRoleItem() { m_roleItemLastGame.clear(); }
    void GainRewardItem(const MsgGainRewardItem* msg);
    const std::vector<MAP_ITEM>* GetRoleItemLastGame(const std::string& guidRole) const;
    SRole* GetRole(const std::string& guidRole) const;

    int32_t GetLife(const std::string& guidRole) const;
    int32_t GetScore(const std::string& guidRole) const;
    int32_t GetKill(const std::string& guidRole) const;
    // NEUTRAL: its killable roles on the own client; a player team: its players' lives.
    int32_t GetTeamCanDieRoleLife(TEAM team) const;

protected:
    void Update() override;

private:
    void ProcessServerRole();
    void ProcessDeadRole(SRole& role);
    void ProcessMapItem();
    bool GiveMapItem(Role& role, MAP_ITEM item);
    void ProcessEndlessBorn();
    void SaveRebornInfo(const SRole& role);
    void ClearMatchRoles();
    void SetBornInvincible(const std::string& guidRole);
    void SavePlayerItem();

    // Lives, scores and kills.
    void ResetPlayerInfo();
    void BroadcastLife();
    void PrepareRebornPlayer(const SRole& role);
    void ProcessKillEnemyScore(const SRole& role);

    // End rules.
    void ProcessGameOver();
    void ProcessStageOver();
    void ProcessEndlessOver();
    void ProcessVersusOver();
    void EndMatch(OVER_TYPE overType);
    void SendGameOverToAll(OVER_TYPE overType);
    void SendGameOverToTeam(TEAM team, OVER_TYPE overType);
    // The end of a versus match: the winner is noted, and the watchers are shown every score.
    void FinishVersus(TEAM winner);
    MsgGameOver BuildGameOver(OVER_TYPE overType, const std::vector<std::string>& guids) const;
    int32_t GetTeamScore(TEAM team) const;
    bool FuncSortTeamByRoleCount(TEAM a, TEAM b) const;
    bool FuncSortTeamByRoleCountAndScore(TEAM a, TEAM b) const;
    std::vector<std::string> TeamPlayers(TEAM team) const;

    tsl::ordered_map<std::string, std::unique_ptr<SRole>> m_dictServerRole;
    tsl::ordered_map<std::string, std::unique_ptr<SRole>> m_dictDeadPlayer;
    std::vector<std::string> m_listEndlessDeadEnemy;
    tsl::ordered_map<std::string, RebornInfo> m_dictPlayerWaitReborn;
    tsl::ordered_map<std::string, int32_t> m_dictLife;
    tsl::ordered_map<std::string, int32_t> m_dictScore;
    tsl::ordered_map<std::string, int32_t> m_dictKill;
    tsl::ordered_map<std::string, std::vector<MAP_ITEM>> m_roleItemLastGame;
    GAME_STATE m_gameState = GAME_STATE::NONE;
    tsl::ordered_map<TEAM, bool> m_dictOverTeam;
    float m_timeLeft = 0;
    TEAM m_winningTeam = TEAM::NONE;
    TimeOut m_timeoutStart;
    TimeOut m_timeoutProcessVersus;
    TimeOut m_timeOutEndlessGenerate;
};

}  // namespace bg
