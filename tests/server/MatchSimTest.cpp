// The autopilot match: it replays exactly from its seed, and the autopilot clears the early stages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/Enum.h"
#include "server/MatchSim.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// The tool installs the game's start-up hooks before it simulates.
class GameHooks : public testing::Environment {
    void SetUp() override { InstallGameHooks(); }
};
testing::Environment* const kGameHooks = testing::AddGlobalTestEnvironment(new GameHooks);

TEST(MatchSim, SameSeedGivesTheSameLine) {
    MatchSimOptions options;
    options.stage = 1;
    options.seconds = 20;
    options.seed = 3;
    MatchSimResult first = RunMatchSim(options);
    MatchSimResult second = RunMatchSim(options);
    ASSERT_TRUE(first.started);
    EXPECT_GT(first.frames, 0);
    EXPECT_LE(first.seconds, 20.0 + 1e-6);
    first.wallMs = second.wallMs = 0;
    EXPECT_EQ(first.ToJson(), second.ToJson()) << "everything but the wall-clock time replays";
    // The match leaves out what is only seen; the process draws again after it.
    EXPECT_TRUE(GlobalData::drawn);
}

// The line the developer tool prints for the match, run in a process of its own; its wall-clock
// time reads 0.
std::string LineOfItsOwnProcess(const MatchSimOptions& options) {
    const std::string command = std::string(BLASTGRID_TOOL) + " sim --stage " +
                                std::to_string(options.stage) + " --mode " +
                                std::string(EnumName(options.mode)) + " --seconds " +
                                std::to_string(options.seconds) + " --seed " + std::to_string(options.seed);
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return std::regex_replace(out, std::regex(R"("wallMs":[0-9]+)"), R"("wallMs":0)");
}

TEST(MatchSim, MatchesOneAfterAnotherInOneProcessPlayAsEachAlone) {
    // Different stages, modes and seeds: a long endless match with rebirths first leaves the most
    // behind.
    const std::vector<MatchSimOptions> matches = {{3, GAME_MODE::ENDLESS, 90, 2, {}},
                                                  {1, GAME_MODE::STAGE, 60, 5, {}},
                                                  {2, GAME_MODE::STAGE, 45, 4, {}}};
    for (const MatchSimOptions& options : matches) {
        MatchSimResult result = RunMatchSim(options);
        ASSERT_TRUE(result.started);
        result.wallMs = 0;
        EXPECT_EQ(result.ToJson() + "\n", LineOfItsOwnProcess(options))
            << "stage " << options.stage << ", seed " << options.seed;
    }
}

// The early stages, the second one with a pursuing enemy among the wanderers, are won most of
// the time.
class MatchSimEarlyStage : public testing::TestWithParam<int> {};

TEST_P(MatchSimEarlyStage, AutopilotWinsMostOfTheTime) {
    int wins = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        MatchSimOptions options;
        options.stage = GetParam();
        options.seed = seed;
        const MatchSimResult result = RunMatchSim(options);
        ASSERT_TRUE(result.started);
        if (result.outcome == "WIN") {
            ++wins;
            EXPECT_EQ(result.enemiesLeft, 0);
            EXPECT_GT(result.lives, 0);
        }
    }
    EXPECT_GE(wins, 3);
}

INSTANTIATE_TEST_SUITE_P(Stages, MatchSimEarlyStage, testing::Values(1, 2));

}  // namespace
}  // namespace bg
