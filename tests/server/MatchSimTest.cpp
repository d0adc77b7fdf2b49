// The autopilot match replays exactly from its seed.
#include <gtest/gtest.h>

#include "server/MatchSim.h"

namespace bg {
namespace {

TEST(MatchSim, SameSeedGivesTheSameMatch) {
    MatchSimOptions options;
    options.stage = 1;
    options.seconds = 20;
    options.seed = 3;
    const MatchSimResult first = RunMatchSim(options);
    const MatchSimResult second = RunMatchSim(options);
    ASSERT_TRUE(first.started);
    EXPECT_GT(first.frames, 0);
    EXPECT_EQ(first.outcome, second.outcome);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.kills, second.kills);
    EXPECT_EQ(first.lives, second.lives);
    EXPECT_EQ(first.enemiesLeft, second.enemiesLeft);
    EXPECT_LE(first.seconds, 20.0 + 1e-6);
}

}  // namespace
}  // namespace bg
