/*
 * Checks how ParseLaunchOptions turns command-line words into a set of options. The result holds
 * options only if the arguments were accepted; otherwise it holds an error text for the player.
 * Notes accompany accepted values that deserve a remark. Given a list of languages, the parser
 * also compares --lang with it.
 */
#include <gtest/gtest.h>

#include "engine/LaunchOptions.h"

namespace bg {
namespace {

TEST(LaunchOptionsTest, ParsesEveryOption) {
    // An option with a value takes the next word, while a switch such as --headless stands alone.
    const auto r = ParseLaunchOptions({"--headless",
                                       "--data-dir",
                                       "/tmp/d",
                                       "--assets",
                                       "/tmp/a",
                                       "--seed",
                                       "42",
                                       "--lang",
                                       "zh",
                                       "--window",
                                       "800x600",
                                       "--fullscreen",
                                       "--frames",
                                       "60",
                                       "--screenshot",
                                       "out.png",
                                       "--input-script",
                                       "in.txt",
                                       "--verbose",
                                       "--real-time",
                                       "--lan-broadcast",
                                       "192.168.1.255",
                                       "--port",
                                       "7790"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless && o.fullscreen && o.verbose && o.realTime);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.lanBroadcast, "192.168.1.255");
    EXPECT_EQ(o.port, 7790);
}

TEST(LaunchOptionsTest, RefusesBadInput) {
    // Several cases sit just past a limit: 0 frames, ports 0 and 65536. Others lack their value or
    // have a part too few or too many, such as "800" and "800x600x".
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--seed", "-1"},
        {"--window", "800"},
        {"--window", "10x10"},
        {"--window", "800x600x"},
        {"--data-dir"},
        {"--lan-broadcast", "255.255.255"},
        {"--lan-broadcast", "room"},
        {"--port", "0"},
        {"--port", "65536"},
        {"--bogus"},
    };
    for (const auto& args : cases) {
        const auto r = ParseLaunchOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

// What a player reads for a value that is taken, refused or taken with a note.
TEST(LaunchOptionsTest, SaysWhatIsWrongWithAValue) {
    const std::vector<LaunchLanguage> languages = {{"en", "English"}, {"zh", "Chinese"}};
    struct Case {
        std::vector<std::string> args;
        const char* error;  // empty: taken
        const char* note;   // empty: none
    };
    // The limits themselves are accepted: 18446744073709551615 is 2^64 - 1, and one more is
    // refused. A width of 99999999999 exceeds a 32-bit int, yet must be reported as too large
    // rather than as malformed. zh_TW and EN pass without a note, so neither a region suffix nor
    // capitals prevent a match with zh and en.
    const Case cases[] = {
        {{"--seed", "-5"}, "--seed needs a whole number from 0 to 18446744073709551615", ""},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615",
         ""},
        {{"--seed", "18446744073709551615"}, "", ""},
        {{"--window", "100000x100000"}, "--window 100000x100000 is too large: at most 16384x16384", ""},
        {{"--window", "99999999999x720"}, "--window 99999999999x720 is too large: at most 16384x16384", ""},
        {{"--window", "100x100"}, "--window 100x100 is too small: at least 160x120", ""},
        {{"--window", "-800x600"}, "--window needs a size WIDTHxHEIGHT, e.g. 1280x720", ""},
        {{"--window", "16384x16384"}, "", ""},
        {{"--lang", "fr"},
         "",
         "--lang fr: no texts in that language (there are en, zh); falling back to English"},
        {{"--lang", "zh_TW"}, "", ""},
        {{"--lang", "EN"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const auto r = ParseLaunchOptions(c.args, languages);
        EXPECT_EQ(r.error, c.error);
        // Error and options exclude each other: options are present exactly when the error text is
        // empty.
        EXPECT_EQ(r.options.has_value(), std::string(c.error).empty());
        // A case without a note expects an empty list, not a list holding one blank text.
        const std::vector<std::string> notes =
            std::string(c.note).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note};
        EXPECT_EQ(r.notes, notes);
    }
    // An unknown language is only noted, never refused, so options can be dereferenced here.
    EXPECT_EQ(ParseLaunchOptions({"--lang", "fr"}, languages).options->language, "fr")
        << "kept for the platform, which picks the fallback itself";
}

}  // namespace
}  // namespace bg
