#pragma once
// A headless match on the host with its local client, the hero steered by the autopilot, stepped
// on a fixed frame time so the same options always replay the same match.
#include <cstdint>
#include <string>

#include "map/GameMode.h"

namespace bg {

struct MatchSimOptions {
    int stage = 1;
    GAME_MODE mode = GAME_MODE::STAGE;
    double seconds = 120;
    std::uint64_t seed = 1;
};

struct MatchSimResult {
    std::string outcome = "NONE";  // WIN, LOSE, SHOW_SCORE, or NONE when the time ran out first
    double seconds = 0;            // game time simulated
    int score = 0;
    int kills = 0;
    int lives = 0;
    int enemiesLeft = 0;
    long frames = 0;
    double wallMs = 0;     // wall-clock time: the one value of the line that differs between replays
    bool started = false;  // false when the stage could not be loaded or the host not set up

    std::string ToJson() const;
};

MatchSimResult RunMatchSim(const MatchSimOptions& options);

}  // namespace bg
