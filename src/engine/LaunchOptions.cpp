/*
 * Turns the argument list into a LaunchOptions in one pass from left to right. An option with a
 * value takes the next argument through a shared lambda, and the first bad argument ends the parse
 * with an error and no options. A repeated option overwrites what the earlier one set. A language
 * without texts is accepted, leaving a note beside the options. The usage text is a separate
 * literal, so a change to an option or a default has to be made there too.
 */
#include "engine/LaunchOptions.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace bg {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars stops at the first character it cannot use, so the end must be reached as well:
    // "80x" yields 80 but is refused. It skips no blanks and takes no plus sign.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

constexpr int kMinWidth = 160, kMinHeight = 120, kMaxSide = 16384;

// Digits only: a sign or a blank is a wrong form, not a number out of range.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The problem with a WIDTHxHEIGHT value; empty when it is a size the window can take.
std::string CheckSize(const std::string& text, int& w, int& h) {
    // Only the first x splits the text. "1x2x3" leaves "2x3" on the right and "x720" leaves
    // nothing on the left, and AllDigits refuses both.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || !AllDigits(std::string_view(text).substr(0, x)) ||
        !AllDigits(std::string_view(text).substr(x + 1)))
        return "--window needs a size WIDTHxHEIGHT, e.g. 1280x720";
    // Digits that do not fit an int are too large as well.
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) || w > kMaxSide ||
        h > kMaxSide)
        return fmt::format("--window {} is too large: at most {}x{}", text, kMaxSide, kMaxSide);
    // The upper limit was tested first, so 20000x50 is reported as too large. By now both numbers
    // are known to fit an int.
    if (w < kMinWidth || h < kMinHeight)
        return fmt::format("--window {} is too small: at least {}x{}", text, kMinWidth, kMinHeight);
    return {};
}

// Notes gathered before the refusal are dropped with the options.
LaunchParseResult Refused(std::string error) {
    return {std::nullopt, std::move(error), {}};
}

// The two-letter code of a language or locale name ("pt_BR" gives "pt"), lower case.
std::string LanguageCode(std::string_view name) {
    // Without a separator find_first_of gives npos, and substr then keeps the whole name.
    std::string code(name.substr(0, name.find_first_of("_-.@")));
    // The cast matters: tolower is undefined for a negative char, which a byte above 0x7f can be.
    for (char& c : code)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

LaunchParseResult ParseLaunchOptions(const std::vector<std::string>& args,
                                     const std::vector<LaunchLanguage>& textLanguages) {
    LaunchOptions o;
    std::vector<std::string> notes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not read it as an option. The value is taken
        // whatever it looks like, even with leading dashes. The reference `a` still names the
        // option afterwards, which the error texts rely on.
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
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a wrong argument later in the list still refuses the
            // whole command line.
            o.help = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--lang" || a == "--screenshot" ||
                   a == "--input-script") {
            // These fields are empty when their option is absent, so an empty value could not be
            // told from none.
            if (!value(v) || v.empty()) return Refused(fmt::format("{} needs a value", a));
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--assets") o.assetsDir = v;
            if (a == "--lang") {
                // Kept as typed; only the code derived from it is compared. "zh_TW" matches a
                // listed "zh" and stays "zh_TW" here.
                o.language = v;
                const std::string code = LanguageCode(v);
                const auto has = [&code](const LaunchLanguage& l) { return l.code == code; };
                // An empty list means the caller named no languages, so nothing is checked. That
                // test also guards the front() call below.
                if (!textLanguages.empty() && std::none_of(textLanguages.begin(), textLanguages.end(), has)) {
                    std::vector<std::string> codes;
                    for (const LaunchLanguage& l : textLanguages)
                        codes.push_back(l.code);
                    notes.push_back(
                        fmt::format("--lang {}: no texts in that language (there are {}); falling back to {}",
                                    v, fmt::join(codes, ", "), textLanguages.front().name));
                }
            }
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--input-script") o.inputScript = v;
        } else if (a == "--port") {
            int port = 0;
            // An int holds more than the port range, so 70000 parses and then fails the range
            // test. 0 is refused because the field uses it for "not given".
            if (!value(v) || !ParseNumber(v, port) || port < 1 || port > 65535)
                return Refused("--port needs a port from 1 to 65535");
            o.port = port;
        } else if (a == "--lan-broadcast") {
            // The parsed address only proves the form; the text itself is what is stored.
            in_addr parsed{};
            if (!value(v) || inet_pton(AF_INET, v.c_str(), &parsed) != 1)
                return Refused("--lan-broadcast needs an IPv4 address, e.g. 192.168.1.255");
            o.lanBroadcast = v;
        } else if (a == "--seed") {
            // Parsing as unsigned makes from_chars refuse "-1" instead of wrapping it to a huge
            // seed. 0 is a valid seed, since the optional tells it from none.
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed))
                return Refused(fmt::format("--seed needs a whole number from 0 to {}",
                                           std::numeric_limits<uint64_t>::max()));
            o.seed = seed;
        } else if (a == "--frames") {
            int64_t n = 0;
            // 0 cannot be asked for, because in the field it means running until quit.
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return Refused("--frames needs a count of at least 1");
            o.frames = n;
        } else if (a == "--window") {
            if (!value(v)) return Refused("--window needs a size WIDTHxHEIGHT, e.g. 1280x720");
            // The size is written straight into the options, even when it is refused; the refusal
            // then discards them.
            if (std::string problem = CheckSize(v, o.windowWidth, o.windowHeight); !problem.empty())
                return Refused(std::move(problem));
        } else {
            return Refused(fmt::format("unknown option \"{}\"", a));
        }
    }
    return {o, {}, std::move(notes)};
}

// The literal is a format string, so a brace added to the text must be doubled.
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
        "  --real-time           with --input-script: real time at the frame cap (benchmarks)\n"
        "  --verbose             mirror every log line to stderr\n"
        "  --port N              the first port the game's host listens on (default 7777)\n"
        "  --lan-broadcast ADDR  announce LAN rooms to this address only\n"
        "  --help                this text\n",
        program);
}

}  // namespace bg
