// The developer's command line: one sub-command per task.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
#include "engine/Enum.h"
#include "map/MapTool.h"
#include "net/WireTool.h"
#include "server/MatchSim.h"

namespace {

struct SubCommand {
    std::string_view name;
    std::string_view summary;
    std::function<int(const std::vector<std::string>& args)> run;
};

int PrintHelp(const std::vector<SubCommand>& commands, FILE* out) {
    std::fputs("Usage: blastgrid-tool <command> [arguments]\n\nCommands:\n", out);
    for (const auto& c : commands)
        std::fprintf(out, "  %-12.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.summary.size()), c.summary.data());
    return 0;
}

std::optional<double> ParseNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// `sim --stage N [--mode STAGE|ENDLESS] [--seconds S] [--seed K]`; 2 on invalid arguments.
int RunSimCommand(const std::vector<std::string>& args) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr,
                     "blastgrid-tool sim: %s\nusage: blastgrid-tool sim --stage N [--mode STAGE|ENDLESS] "
                     "[--seconds S] [--seed K]\n",
                     why.c_str());
        return 2;
    };
    bg::MatchSimOptions options;
    bool haveStage = false;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return fail("missing value after " + flag);
        const std::string& value = args[i + 1];
        const std::optional<double> number = ParseNumber(value);
        if (flag == "--stage") {
            if (!number || *number < 1 || *number != std::floor(*number) || *number > 1000)
                return fail("--stage needs a whole number of 1 or more, not \"" + value + "\"");
            options.stage = static_cast<int>(*number);
            haveStage = true;
        } else if (flag == "--mode") {
            const auto mode = bg::EnumParse<bg::GAME_MODE>(value);
            if (!mode || *mode == bg::GAME_MODE::VERSUS)
                return fail("--mode is STAGE or ENDLESS, not \"" + value + "\"");
            options.mode = *mode;
        } else if (flag == "--seconds") {
            if (!number || *number <= 0 || *number > 24 * 3600)
                return fail("--seconds needs a positive number, not \"" + value + "\"");
            options.seconds = *number;
        } else if (flag == "--seed") {
            if (!number || *number < 0 || *number != std::floor(*number) || *number > 9.0e15)
                return fail("--seed needs a whole number of 0 or more, not \"" + value + "\"");
            options.seed = static_cast<std::uint64_t>(*number);
        } else {
            return fail("unknown argument \"" + flag + "\"");
        }
    }
    if (!haveStage) return fail("--stage is required");
    const bg::MatchSimResult result = bg::RunMatchSim(options);
    if (!result.started) {
        std::fprintf(stderr, "blastgrid-tool sim: stage %d could not be started\n", options.stage);
        return 2;
    }
    std::printf("%s\n", result.ToJson().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<SubCommand> commands;
    commands.push_back({"help", "list the commands", [&commands](const std::vector<std::string>&) {
                            return PrintHelp(commands, stdout);
                        }});
    commands.push_back({"map", "validate FILE... | info FILE: check and summarise maps", bg::RunMapCommand});
    commands.push_back(
        {"wire", "encode RECORD JSON | decode RECORD HEX | ids: the message protocol", bg::RunWireCommand});
    commands.push_back(
        {"sim", "--stage N [--mode M] [--seconds S] [--seed K]: a headless autopilot match", RunSimCommand});
    if (argc < 2) {
        PrintHelp(commands, stderr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") return PrintHelp(commands, stdout);
    const std::vector<std::string> rest(argv + 2, argv + argc);
    bg::InstallGameHooks();
    for (const auto& c : commands)
        if (c.name == name) return c.run(rest);
    std::fprintf(stderr, "blastgrid-tool: unknown command \"%s\"\n\n", name.c_str());
    PrintHelp(commands, stderr);
    return 2;
}
