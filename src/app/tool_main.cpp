// The developer's command line: one sub-command per task.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSetup.h"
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<SubCommand> commands;
    commands.push_back({"help", "list the commands", [&commands](const std::vector<std::string>&) {
                            return PrintHelp(commands, stdout);
                        }});
    commands.push_back({"map", "validate FILE... | info FILE: check and summarise maps", bg::RunMapCommand});
    commands.push_back(
        {"wire", "encode RECORD JSON | decode RECORD HEX | ids: the message protocol", bg::RunWireCommand});
    commands.push_back({"sim", "--stage N [--mode M] [--seconds S] [--seed K]: a headless autopilot match",
                        bg::RunSimCommand});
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
