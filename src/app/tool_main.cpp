// The developer's command line: one sub-command per task.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "core/AppConst.h"
#include "engine/Enum.h"
#include "map/MapData.h"
#include "map/MapTool.h"
#include "net/LanTool.h"
#include "net/WireTool.h"
#include "server/MatchSim.h"

namespace {

// One row of the command table in main. run gets the arguments after the command's name, and what
// it returns becomes the exit status. The views do not own their text: the string literals given
// in main outlive the table.
struct SubCommand {
    std::string_view name;
    std::string_view summary;
    std::function<int(const std::vector<std::string>& args)> run;
};

// Help that was asked for goes to stdout with status 0. After a missing or unknown command main
// sends it to stderr, ignores this result and returns 2.
int PrintHelp(const std::vector<SubCommand>& commands, FILE* out) {
    std::fputs("Usage: blastgrid-tool <command> [arguments]\n\nCommands:\n", out);
    // A string_view need not end in a null character, so its length is passed as the precision.
    // Names are padded to 12 columns: "sim" is followed by 9 spaces of padding.
    for (const auto& c : commands)
        std::fprintf(out, "  %-12.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.summary.size()), c.summary.data());
    return 0;
}

// The whole text must be the number: "12x" leaves the end pointer at the x and gives none. Empty
// text, infinity and NaN give none too, so callers can compare the value without further checks.
// Exponents are read, so "1e3" is 1000.
std::optional<double> ParseNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "easy,hard": one level per computer bomber; none when a name is no level.
std::optional<std::vector<bg::BOT_LEVEL>> ParseLevels(const std::string& text) {
    std::vector<bg::BOT_LEVEL> levels;
    std::string name;
    // Runs one step past the text so that its end closes the last name as a comma would. For
    // "easy,hard" EASY is added at index 4 and HARD at index 9, the text's length.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') {
            // Upper case matches the spelling of the enum's names. The cast to unsigned char is
            // needed because toupper is undefined for negative char values.
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            continue;
        }
        const auto level = bg::EnumParse<bg::BOT_LEVEL>(name);
        if (!level) return std::nullopt;
        levels.push_back(*level);
        name.clear();
    }
    return levels;
}

// `sim --stage N [--mode STAGE|ENDLESS|VERSUS] [--bots K] [--levels L,...] [--seconds S] [--seed K]`;
// 2 on invalid arguments.
int RunSimCommand(const std::vector<std::string>& args) {
    // Returns the exit status along with printing the reason, so each check can end the command in
    // one return statement.
    auto fail = [](const std::string& why) {
        std::fprintf(
            stderr,
            "blastgrid-tool sim: %s\nusage: blastgrid-tool sim --stage N [--mode STAGE|ENDLESS|VERSUS] "
            "[--bots K] [--levels easy|normal|hard,...] [--seconds S] [--seed K]\n",
            why.c_str());
        return 2;
    };
    bg::MatchSimOptions options;
    bool haveStage = false;
    bool haveSeconds = false;
    int bots = 0;
    std::vector<bg::BOT_LEVEL> levels{bg::BOT_LEVEL::NORMAL};
    // Each flag takes exactly one value, so the loop moves in pairs and a flag at the very end is
    // refused for its missing value.
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return fail("missing value after " + flag);
        const std::string& value = args[i + 1];
        // Read for each flag ahead of knowing whether it wants a number. For --mode and --levels
        // the result is simply not looked at, so "easy" does no harm here.
        const std::optional<double> number = ParseNumber(value);
        if (flag == "--stage") {
            // The test for no number comes first, as the others read the value. The upper bound
            // also keeps the cast to int in range.
            if (!number || *number < 1 || *number != std::floor(*number) || *number > 1000)
                return fail("--stage needs a whole number of 1 or more, not \"" + value + "\"");
            options.stage = static_cast<int>(*number);
            haveStage = true;
        } else if (flag == "--mode") {
            const auto mode = bg::EnumParse<bg::GAME_MODE>(value);
            if (!mode) return fail("--mode is STAGE, ENDLESS or VERSUS, not \"" + value + "\"");
            options.mode = *mode;
        } else if (flag == "--bots") {
            if (!number || *number < 2 || *number > bg::ComputerBomberMgr::MAX_SEATS ||
                *number != std::floor(*number))
                return fail("--bots needs a whole number from 2 to 4, not \"" + value + "\"");
            bots = static_cast<int>(*number);
        } else if (flag == "--levels") {
            const auto parsed = ParseLevels(value);
            if (!parsed)
                return fail("--levels lists easy, normal or hard, comma-separated, not \"" + value + "\"");
            levels = *parsed;
        } else if (flag == "--seconds") {
            if (!number || *number <= 0 || *number > 24 * 3600)
                return fail("--seconds needs a positive number, not \"" + value + "\"");
            options.seconds = *number;
            haveSeconds = true;
        } else if (flag == "--seed") {
            // Up to 9.0e15, which is below 2^53, a double holds each whole number exactly, so the
            // seed that runs is the seed that was typed.
            if (!number || *number < 0 || *number != std::floor(*number) || *number > 9.0e15)
                return fail("--seed needs a whole number of 0 or more, not \"" + value + "\"");
            options.seed = static_cast<std::uint64_t>(*number);
        } else {
            return fail("unknown argument \"" + flag + "\"");
        }
    }
    if (!haveStage) return fail("--stage is required");
    // Checks that join several flags wait until all are read, so the flags may come in any order.
    // bots is still 0 when --bots was not given, since its smallest allowed value is 2.
    if (options.mode == bg::GAME_MODE::VERSUS) {
        if (bots == 0) return fail("--mode VERSUS needs --bots K");
        if (levels.size() != 1 && levels.size() != static_cast<size_t>(bots))
            return fail("--levels gives one level for all or one per computer bomber");
        // A single level is repeated for each bomber: --bots 3 --levels easy seats three EASY
        // ones, while easy,normal,hard goes out in seat order. With no --levels the single default
        // NORMAL is repeated.
        for (int i = 0; i < bots; ++i)
            options.bots.push_back(levels[levels.size() == 1 ? 0 : static_cast<size_t>(i)]);
        // Long enough for the longest play time: the match ends by its own rules.
        if (!haveSeconds) options.seconds = 600;
    } else if (bots != 0) {
        return fail("--bots belongs to --mode VERSUS");
    }
    const bg::MatchSimResult result = bg::RunMatchSim(options);
    if (!result.started) {
        std::fprintf(stderr, "blastgrid-tool sim: stage %d could not be started\n", options.stage);
        return 2;
    }
    // The result must be the last object on stdout: a campaign runs this command as a child and
    // takes its match line from there.
    std::printf("%s\n", result.ToJson().c_str());
    return 0;
}

// One `sim` child of a campaign: its stage and seed, and the output it has written so far.
struct SimChild {
    int stage = 0;
    int seed = 0;
    // Both stay -1 until SpawnSim succeeds. fd is the reading end of the child's pipe; FinishSim
    // closes it and collects the process.
    pid_t pid = -1;
    int fd = -1;
    std::string out;
};

// kinds and playTime are set from the map before any match starts; the rest grows as children
// finish. seconds and enemiesLeft are sums, turned into means only when the stage's line is
// printed. Failed matches count in errors alone and add nothing to the sums.
struct StageTally {
    std::set<std::string> kinds;
    int playTime = 0;
    int wins = 0, losses = 0, timeouts = 0, errors = 0;
    double seconds = 0, enemiesLeft = 0;
};

// One decimal place: 83.27 becomes 832.7, rounds to 833 and gives 83.3.
double Round1(double v) {
    return std::round(v * 10) / 10;
}

// The stage's map as the simulator reads it, from the packaged assets.
std::optional<bg::MapData> ReadStageMap(int stage, std::string& reason) {
    // On failure reason holds the cause, which the campaign puts after the words "has no readable
    // map: it".
    return bg::ReadMapFile(fmt::format("{0}/MapData/MapData_{1}.json", BLASTGRID_DEFAULT_ASSETS, stage),
                           reason);
}

// Starts `blastgrid-tool sim` for one match with its stdout on a pipe; false when it cannot start.
bool SpawnSim(const std::string& self, SimChild& child, int seconds) {
    int pipeFds[2];
    // Close-on-exec, so that no child holds another's pipe; the dup onto stdout clears it there.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's writing end; its stderr is left alone, so its messages
    // go straight to the terminal or wherever the campaign's own go.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<std::string> args = {self,        "sim",
                                     "--stage",   std::to_string(child.stage),
                                     "--seed",    std::to_string(child.seed),
                                     "--seconds", std::to_string(seconds)};
    // The pointers lead into the strings of args, so args must be complete before they are taken
    // and must not change until the spawn is done. The null pointer added at the end is how the
    // child finds the end of its arguments.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closed whether or not the spawn worked. While the parent held a writing end, read would
    // never report the end of the output and the campaign would wait for this child for good.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return false;
    }
    child.fd = pipeFds[0];
    return true;
}

// The match line of a finished child, or none (with the reason) when it failed.
std::optional<nlohmann::json> FinishSim(SimChild& child, std::string& why) {
    // Called once the child's output has ended. waitpid then blocks until the process is gone and
    // collects it, so that finished children do not pile up as zombies.
    close(child.fd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // The signal case comes first because an exit status means something only for a process that
    // ended by itself.
    if (WIFSIGNALED(status)) {
        why = "killed by signal " + std::to_string(WTERMSIG(status));
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "exit status " + std::to_string(WEXITSTATUS(status));
        return std::nullopt;
    }
    // Searches from the end, so log lines before the result do not matter. This holds only while
    // the match line is a flat object: with a nested one the last brace would be the inner one and
    // the parse would fail.
    const size_t start = child.out.rfind('{');
    // The last argument turns exceptions off: bad or empty text yields a discarded value, which is
    // not an object and so ends in the reason below.
    nlohmann::json line =
        nlohmann::json::parse(start == std::string::npos ? "" : child.out.substr(start), nullptr, false);
    if (!line.is_object() || !line.contains("outcome")) {
        why = "no match line in its output";
        return std::nullopt;
    }
    return line;
}

// `campaign [--stages A-B] [--seeds N] [--jobs J]`: every stage of the range for seeds 1..N, each
// match a `sim` process of its own, J at a time; one JSON line per stage and a summary line. 0 when
// every match ran, 1 when some failed, 2 on invalid arguments.
int RunCampaignCommand(const std::vector<std::string>& args) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr,
                     "blastgrid-tool campaign: %s\nusage: blastgrid-tool campaign [--stages A-B] [--seeds N] "
                     "[--jobs J]\n",
                     why.c_str());
        return 2;
    };
    int first = 1, last = bg::AppConst::MAX_STAGE, seeds = 5;
    // hardware_concurrency may return 0 when the count is unknown; at least one job is needed for
    // any match to start.
    int jobs = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // The bounds are tested on the double, before the cast, so a huge number is refused and never
    // overflows the int.
    auto whole = [](const std::string& text, int low, int high) -> std::optional<int> {
        const std::optional<double> n = ParseNumber(text);
        if (!n || *n != std::floor(*n) || *n < low || *n > high) return std::nullopt;
        return static_cast<int>(*n);
    };
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return fail("missing value after " + flag);
        const std::string& value = args[i + 1];
        if (flag == "--stages") {
            // "3-5" is split into 3 and 5. Without a dash the first part is the whole text and b
            // copies a, so "7" means stage 7 alone. "-5" leaves an empty first part and is
            // refused.
            const size_t dash = value.find('-');
            const auto a = whole(value.substr(0, dash), 1, 1000);
            const auto b = dash == std::string::npos ? a : whole(value.substr(dash + 1), 1, 1000);
            if (!a || !b || *a > *b)
                return fail("--stages needs A-B with 1 <= A <= B, not \"" + value + "\"");
            first = *a;
            last = *b;
        } else if (flag == "--seeds") {
            const auto n = whole(value, 1, 100000);
            if (!n) return fail("--seeds needs a whole number of 1 or more, not \"" + value + "\"");
            seeds = *n;
        } else if (flag == "--jobs") {
            const auto n = whole(value, 1, 1024);
            if (!n) return fail("--jobs needs a whole number from 1 to 1024, not \"" + value + "\"");
            jobs = *n;
        } else {
            return fail("unknown argument \"" + flag + "\"");
        }
    }

    std::map<int, StageTally> tally;
    std::deque<SimChild> pending;
    // All maps are read before the first child starts, so a stage without a map ends the command
    // with status 2 at once and not halfway through the matches.
    for (int stage = first; stage <= last; ++stage) {
        std::string reason;
        const std::optional<bg::MapData> map = ReadStageMap(stage, reason);
        if (!map) return fail("stage " + std::to_string(stage) + " has no readable map: it " + reason);
        // Creates the stage's entry. The map is ordered by stage, so the lines come out in that
        // order later, whichever match finishes first.
        StageTally& t = tally[stage];
        t.playTime = map->playTime;
        // A set, so a kind that stands on the map many times is listed once, and the names come
        // out sorted.
        for (const auto& [id, role] : map->dictRole)
            t.kinds.insert(std::string(bg::EnumName(role.roleType)));
        for (int seed = 1; seed <= seeds; ++seed)
            pending.push_back({stage, seed, -1, -1, {}});
    }

    // The children run the same program: the path of this process's own executable.
    std::error_code ec;
    // Taken from /proc, not from argv[0], which may be a bare command name: posix_spawn takes a
    // path and does not search PATH.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return fail("cannot find the tool's own executable: " + ec.message());
    const auto wallStart = std::chrono::steady_clock::now();
    double simSeconds = 0, simWallMs = 0;
    int failed = 0;
    std::vector<SimChild> running;
    // Each turn has three steps: fill the free places with new children, wait until some child has
    // written or ended, then read from those and book the finished ones. Output has to be drained
    // while the children run, since one that fills its pipe would stall.
    while (!pending.empty() || !running.empty()) {
        while (!pending.empty() && static_cast<int>(running.size()) < jobs) {
            SimChild child = pending.front();
            pending.pop_front();
            // Past the play time with room for an extra-time item: a match still open then is a timeout.
            if (!SpawnSim(self, child, tally[child.stage].playTime + 90)) {
                // A match that cannot start is booked as an error and takes no place among the
                // running, so the inner loop goes on to the next one.
                std::fprintf(stderr, "blastgrid-tool campaign: stage %d seed %d: cannot start sim\n",
                             child.stage, child.seed);
                ++tally[child.stage].errors;
                ++failed;
                continue;
            }
            running.push_back(std::move(child));
        }
        // Built anew each turn in the order of running, so that fds[i] belongs to running[i] in
        // the loop below.
        std::vector<pollfd> fds;
        for (const SimChild& c : running)
            fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;  // interrupted: poll again
        // Goes from the back because finished children are erased: an erase shifts only the
        // entries already handled, and the lower indices still match fds. The test before the
        // decrement lets the unsigned index reach 0 and stop.
        for (size_t i = running.size(); i-- > 0;) {
            // A child that ends without new output may be reported only as a hang-up, so that
            // counts as readable too; the read then returns 0.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            // One piece per child and turn. If more than 4096 bytes are waiting, the next poll
            // returns at once and the rest is appended then, so a line split across pieces is
            // whole again in out.
            const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].out.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // Moved out first, as the erase removes its entry while FinishSim still needs the pid,
            // the descriptor and the collected output.
            SimChild child = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            StageTally& t = tally[child.stage];
            std::string why;
            const std::optional<nlohmann::json> line = FinishSim(child, why);
            if (!line) {
                std::fprintf(stderr, "blastgrid-tool campaign: stage %d seed %d: sim failed: %s\n",
                             child.stage, child.seed, why.c_str());
                ++t.errors;
                ++failed;
                continue;
            }
            const std::string outcome = line->value("outcome", "NONE");
            // A loss with lives left is the play time running out: a timeout, like a match still open.
            const bool timedOut = outcome == "NONE" || (outcome != "WIN" && line->value("lives", 0) > 0);
            // The chosen field is itself incremented, as all three are ints. WIN adds a win;
            // another outcome with 2 lives left adds a timeout, and with 0 lives a loss; NONE is a
            // timeout whatever the lives.
            ++(outcome == "WIN" ? t.wins : timedOut ? t.timeouts : t.losses);
            t.seconds += line->value("seconds", 0.0);
            t.enemiesLeft += line->value("enemiesLeft", 0);
            simSeconds += line->value("seconds", 0.0);
            simWallMs += line->value("wallMs", 0.0);
        }
    }

    int wins = 0, losses = 0, timeouts = 0;
    for (const auto& [stage, t] : tally) {
        // Errors are left out, so the means cover only matches that gave a result. When all of a
        // stage's matches failed this is 0, and the means are printed as 0.0 in place of a
        // division by zero.
        const int played = t.wins + t.losses + t.timeouts;
        // ordered_json keeps the keys in the order written here; the plain json type would sort
        // them by name.
        nlohmann::ordered_json line = {{"stage", stage},
                                       {"wins", t.wins},
                                       {"losses", t.losses},
                                       {"timeouts", t.timeouts},
                                       {"meanSeconds", played ? Round1(t.seconds / played) : 0.0},
                                       {"meanEnemiesLeft", played ? Round1(t.enemiesLeft / played) : 0.0},
                                       {"kinds", t.kinds}};
        // Present only when something failed, so a reader of the lines must take a missing key as
        // 0.
        if (t.errors) line["errors"] = t.errors;
        std::printf("%s\n", line.dump().c_str());
        wins += t.wins;
        losses += t.losses;
        timeouts += t.timeouts;
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // simSpeed does not depend on the number of jobs, as it divides by the children's summed wall
    // time: two matches of 120 simulated seconds at 400 ms each give 240 / 0.8 = 300. wallSeconds
    // is the campaign's own time and does shrink with more jobs.
    const nlohmann::ordered_json summary = {
        {"summary", true},
        {"stages", static_cast<int>(tally.size())},
        {"seeds", seeds},
        {"jobs", jobs},
        {"wins", wins},
        {"losses", losses},
        {"timeouts", timeouts},
        {"errors", failed},
        {"wallSeconds", Round1(wallSeconds)},
        // Simulated seconds per wall second of one process, the children's own measure.
        {"simSpeed", simWallMs > 0 ? std::round(simSeconds / (simWallMs / 1000)) : 0.0}};
    std::printf("%s\n", summary.dump().c_str());
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<SubCommand> commands;
    // Holds the table by reference, so help also lists the commands added after it. The table must
    // stay in scope, and is complete before any command runs.
    commands.push_back({"help", "list the commands", [&commands](const std::vector<std::string>&) {
                            return PrintHelp(commands, stdout);
                        }});
    commands.push_back({"map", "validate FILE... | info FILE: check and summarise maps", bg::RunMapCommand});
    commands.push_back(
        {"wire", "encode RECORD JSON | decode RECORD HEX | ids: the message protocol", bg::RunWireCommand});
    commands.push_back({"sim",
                        "--stage N [--mode M] [--bots K] [--levels L,...] [--seconds S] [--seed K]: a "
                        "headless autopilot match",
                        RunSimCommand});
    commands.push_back({"campaign",
                        "[--stages A-B] [--seeds N] [--jobs J]: sim every stage, a line per stage",
                        RunCampaignCommand});
    commands.push_back({"lan", "list [--seconds S] | announce --name N --port P [--seconds S]: LAN rooms",
                        bg::RunLanCommand});
    if (argc < 2) {
        PrintHelp(commands, stderr);
        return 2;
    }
    const std::string name = argv[1];
    // The two spellings with dashes are not in the table, so they are answered here, before any
    // hook is installed.
    if (name == "--help" || name == "-h") return PrintHelp(commands, stdout);
    // argc is at least 2 here, so argv + 2 is at most the end of the arguments, and a command
    // without any gets an empty list.
    const std::vector<std::string> rest(argv + 2, argv + argc);
    // Must come before the command runs, since a simulated match goes through code that calls
    // these hooks.
    bg::InstallGameHooks();
    for (const auto& c : commands)
        if (c.name == name) return c.run(rest);
    std::fprintf(stderr, "blastgrid-tool: unknown command \"%s\"\n\n", name.c_str());
    PrintHelp(commands, stderr);
    return 2;
}
