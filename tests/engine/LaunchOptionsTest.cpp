#include <gtest/gtest.h>

#include "engine/LaunchOptions.h"

namespace bg {
namespace {

TEST(LaunchOptionsTest, ParsesEveryOption) {
    const auto r =
        ParseLaunchOptions({"--headless", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--seed", "42",
                            "--lang", "zh", "--window", "800x600", "--fullscreen", "--frames", "60",
                            "--screenshot", "out.png", "--input-script", "in.txt", "--verbose"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless && o.fullscreen && o.verbose);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.inputScript, "in.txt");
}

TEST(LaunchOptionsTest, RefusesBadInput) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},        {"--frames", "0"},     {"--frames", "ten"},      {"--seed", "-1"},
        {"--window", "800"}, {"--window", "10x10"}, {"--window", "800x600x"}, {"--data-dir"},
        {"--bogus"},
    };
    for (const auto& args : cases) {
        const auto r = ParseLaunchOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
}  // namespace bg
