// The game.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"

namespace {
void OnSignal(int) {
    bg::Platform::Quit();
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = bg::ParseLaunchOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "blastgrid: %s\n\n%s", parsed.error.c_str(),
                     bg::LaunchUsage("blastgrid").c_str());
        return 2;
    }
    const bg::LaunchOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(bg::LaunchUsage("blastgrid").c_str(), stdout);
        return 0;
    }
    bg::Log::SetVerbose(options.verbose);
    bg::Platform::Init({options.dataDir, options.assetsDir, options.language});
    if (options.seed) bg::Random::Seed(*options.seed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    bg::Engine engine;
    bg::Time::setTargetFrameRate(60);
    if (!options.headless)
        bg::Log::Warning("blastgrid: this build has no window yet; running headless (Ctrl+C quits).");
    bg::Log::Info("blastgrid: data folder {}, assets {}", bg::Platform::PersistentDataPath(),
                  bg::Platform::AssetsPath());
    engine.Run(options.frames);
    bg::Prefs::Save();
    return 0;
}
