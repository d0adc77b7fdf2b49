#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bg {

// The game's command line.
struct LaunchOptions {
    bool headless = false;
    bool fullscreen = false;
    bool verbose = false;
    bool help = false;
    std::string dataDir;
    std::string assetsDir;
    std::string language;
    std::optional<uint64_t> seed;
    int windowWidth = 1280;
    int windowHeight = 720;
    int64_t frames = 0;  // 0: until quit
    std::string screenshot;
    std::string inputScript;
    int port = 0;              // the first port the game's host tries; 0: the game's own
    std::string lanBroadcast;  // the IPv4 address LAN rooms are announced to; empty: every interface's
    bool realTime = false;  // an input script keeps the system clock and the frame cap
};

struct LaunchParseResult {
    std::optional<LaunchOptions> options;
    std::string error;               // set when options is none
    std::vector<std::string> notes;  // options taken, but not quite as given
};

// A language the game has texts in: its two-letter code and its name.
struct LaunchLanguage {
    std::string code;
    std::string name;
};

// With `textLanguages` (the first is the fallback), a --lang outside them is taken with a note.
LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args,
                                     const std::vector<LaunchLanguage>& textLanguages = {});
std::string LaunchUsage(const std::string& program);

}  // namespace bg
