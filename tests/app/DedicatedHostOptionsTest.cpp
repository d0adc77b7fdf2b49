// The dedicated host's arguments: taken out of the game's, read with their defaults, refused with
// a reason when they do not read or come without --lan-host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DedicatedHost.h"

namespace bg {
namespace {

using Args = std::vector<std::string>;

TEST(DedicatedHostOptions, TakenOutOfTheGamesArgumentsWithTheirDefaults) {
    // TakeOptions edits this vector in place, so the checks on args after each call look at what
    // is left for the game.
    Args args = {"--headless", "--lan-host", "--port", "7790"};
    std::string error;
    auto options = DedicatedHost::TakeOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(args, (Args{"--headless", "--port", "7790"})) << "the engine's own options stay";
    EXPECT_TRUE(options->stageMap);
    EXPECT_EQ(options->stage, 1);
    EXPECT_EQ(options->mode, GAME_MODE::VERSUS);
    EXPECT_EQ(options->bots, 3);
    // A negative startAfter stands for waiting until the room is full; "--start-after -1" is
    // refused below, so a typed delay cannot be mistaken for it.
    EXPECT_LT(options->startAfter, 0) << "starts when full";

    args = {"--lan-host", "--name", "Den", "--map",         "custom:arena", "--mode",
            "STAGE",      "--bots", "0",   "--start-after", "2.5"};
    options = DedicatedHost::TakeOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(args.empty());
    EXPECT_EQ(options->name, "Den");
    EXPECT_FALSE(options->stageMap);
    EXPECT_EQ(options->customMap, "arena");
    EXPECT_EQ(options->mode, GAME_MODE::STAGE);
    EXPECT_EQ(options->bots, 0);
    EXPECT_DOUBLE_EQ(options->startAfter, 2.5);

    // The 9 seconds are read first and then overridden by --start-when-full, so startAfter ends up
    // negative. Stage 35 is accepted while 36 is refused below.
    args = {"--lan-host", "--map", "stage:35", "--start-after", "9", "--start-when-full"};
    options = DedicatedHost::TakeOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->stage, 35);
    EXPECT_LT(options->startAfter, 0) << "the last rule given counts";

    args = {"--headless"};
    // Both this case and a refusal return no options; only the empty error tells them apart.
    EXPECT_FALSE(DedicatedHost::TakeOptions(args, error));
    EXPECT_EQ(error, "") << "a game without --lan-host is no error";
}

TEST(DedicatedHostOptions, WhatDoesNotReadIsRefusedWithAReason) {
    // Stages 0 and 36 sit just outside the accepted ends. "nan" needs its own row because every
    // ordered comparison with NaN is false, so a plain "less than zero" test would let it pass.
    const std::vector<Args> refused = {
        {"--lan-host", "--bots", "5"},
        {"--lan-host", "--bots", "two"},
        {"--lan-host", "--bots"},
        {"--lan-host", "--map", "stage:0"},
        {"--lan-host", "--map", "stage:36"},
        {"--lan-host", "--map", "custom:"},
        {"--lan-host", "--map", "level:3"},
        {"--lan-host", "--mode", "ENDLESS"},
        {"--lan-host", "--start-after", "-1"},
        {"--lan-host", "--start-after", "nan"},
        {"--lan-host", "--name", ""},
        {"--bots", "2"},
    };
    // Copied by value, since the table is const and TakeOptions needs a vector it can change.
    for (Args args : refused) {
        // Read before the call, which may remove the very argument used as the label.
        const std::string shown = args.back();
        // Fresh for each row, so a reason left by an earlier row cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(DedicatedHost::TakeOptions(args, error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
    }
}

}  // namespace
}  // namespace bg
