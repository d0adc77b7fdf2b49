// The self-playing guest's arguments: taken out of the game's (its --name the player's, not the
// dedicated host's), refused with a reason when they do not read or meet --lan-host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoGuest.h"
#include "app/DedicatedHost.h"

namespace bg {
namespace {

using Args = std::vector<std::string>;

TEST(AutoGuestOptions, TakenOutOfTheGamesArguments) {
    Args args = {"--headless", "--lan-guest", "--port", "7790"};
    std::string error;
    auto options = AutoGuest::TakeOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(args, (Args{"--headless", "--port", "7790"})) << "the engine's own options stay";
    EXPECT_TRUE(options->name.empty()) << "the name kept in the preferences";
    EXPECT_TRUE(options->joinAddress.empty()) << "the first room heard";

    args = {"--name", "Ann", "--lan-guest", "--join", "127.0.0.1:7791", "--verbose"};
    options = AutoGuest::TakeOptions(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(args, (Args{"--verbose"}));
    EXPECT_EQ(options->name, "Ann");
    EXPECT_EQ(options->joinAddress, "127.0.0.1");
    EXPECT_EQ(options->joinPort, 7791);

    // Without --lan-guest nothing is taken: --name is left to the dedicated host.
    args = {"--lan-host", "--name", "Den"};
    EXPECT_FALSE(AutoGuest::TakeOptions(args, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(args, (Args{"--lan-host", "--name", "Den"}));
    ASSERT_TRUE(DedicatedHost::TakeOptions(args, error)) << error;
}

TEST(AutoGuestOptions, WhatDoesNotReadIsRefusedWithAReason) {
    const std::vector<Args> refused = {
        {"--lan-guest", "--join", "127.0.0.1"},
        {"--lan-guest", "--join", "127.0.0.1:0"},
        {"--lan-guest", "--join", "127.0.0.1:65536"},
        {"--lan-guest", "--join", "localhost:7777"},
        {"--lan-guest", "--join", ":7777"},
        {"--lan-guest", "--join"},
        {"--lan-guest", "--name", ""},
        {"--lan-guest", "--name"},
        {"--lan-guest", "--lan-host"},
        {"--join", "127.0.0.1:7777"},
    };
    for (Args args : refused) {
        const std::string shown = args.back();
        std::string error;
        EXPECT_FALSE(AutoGuest::TakeOptions(args, error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
    }
}

}  // namespace
}  // namespace bg
