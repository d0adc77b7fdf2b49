#pragma once
// A headless match on the host with its local client, the hero steered by the autopilot, stepped
// on a fixed frame time so the same options always replay the same match. In VERSUS the host
// watches a match of computer bombers, one team each.
#include <cstdint>
#include <string>
#include <vector>

#include "map/GameMode.h"
#include "map/MapEnums.h"
#include "server/ComputerBomberMgr.h"

namespace bg {

struct MatchSimOptions {
    int stage = 1;
    GAME_MODE mode = GAME_MODE::STAGE;
    double seconds = 120;
    std::uint64_t seed = 1;
    // VERSUS: the computer bombers' levels, the first on TEAM1, the next on TEAM2 and so on.
    std::vector<BOT_LEVEL> bots;
};

struct MatchSimResult {
    // WIN, LOSE, SHOW_SCORE, or NONE when the time ran out first; in VERSUS WIN when a team won.
    std::string outcome = "NONE";
    double seconds = 0;  // game time simulated
    int score = 0;       // the hero's, or in VERSUS the winning team's (the three of them)
    int kills = 0;
    int lives = 0;
    int enemiesLeft = 0;
    long frames = 0;
    double wallMs = 0;     // wall-clock time: the one value of the line that differs between replays
    bool started = false;  // false when the stage could not be loaded or the host not set up
    bool versus = false;
    TEAM winningTeam = TEAM::NONE;  // VERSUS only, in the line as well

    std::string ToJson() const;
};

MatchSimResult RunMatchSim(const MatchSimOptions& options);

}  // namespace bg
