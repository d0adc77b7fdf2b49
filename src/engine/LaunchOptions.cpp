#include "engine/LaunchOptions.h"

#include <charconv>

#include <fmt/format.h>

namespace bg {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 160 && h >= 120 &&
           w <= 16384 && h <= 16384;
}

}  // namespace

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--lang" || a == "--screenshot" ||
                   a == "--input-script") {
            if (!value(v) || v.empty()) return {std::nullopt, fmt::format("{} needs a value", a)};
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--assets") o.assetsDir = v;
            if (a == "--lang") o.language = v;
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--input-script") o.inputScript = v;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return {std::nullopt, "--seed needs a whole number"};
            o.seed = seed;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return {std::nullopt, "--frames needs a count of at least 1"};
            o.frames = n;
        } else if (a == "--window") {
            if (!value(v) || !ParseSize(v, o.windowWidth, o.windowHeight))
                return {std::nullopt, "--window needs a size WIDTHxHEIGHT, e.g. 1280x720"};
        } else {
            return {std::nullopt, fmt::format("unknown option \"{}\"", a)};
        }
    }
    return {o, {}};
}

std::string LaunchUsage(const std::string& program) {
    return fmt::format(
        "Usage: {} [options]\n"
        "  --headless            no window, no sound (for tests and servers)\n"
        "  --window WxH          window size (default 1280x720)\n"
        "  --fullscreen          start in full screen\n"
        "  --data-dir DIR        folder for preferences, saves and logs\n"
        "  --assets DIR          folder of the game's packaged resources\n"
        "  --lang en|zh          language of the texts\n"
        "  --seed N              seed of the random source, for a repeatable run\n"
        "  --frames N            quit after N frames\n"
        "  --screenshot FILE     write a PNG of the last frame when quitting\n"
        "  --input-script FILE   feed timed input events from FILE\n"
        "  --verbose             mirror every log line to stderr\n"
        "  --help                this text\n",
        program);
}

}  // namespace bg
