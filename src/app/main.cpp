// The game.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoGuest.h"
#include "app/DedicatedHost.h"
#include "app/GameSetup.h"
#include "core/LogMgr.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/net/NetDiscovery.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Window.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "net/NetworkMgr.h"
#include "world/GameMain.h"
#include "world/StageViewer.h"

namespace {

void OnSignal(int) {
    bg::Platform::Quit();
}

// The developer aid "--view-stage N" belongs to the game, not to the engine's options: it is taken
// out of the arguments before they are parsed. 0 when absent; -1 when its value does not read.
int TakeViewStage(std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--view-stage") continue;
        int stage = 0;
        const std::string value = i + 1 < args.size() ? args[i + 1] : "";
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), stage);
        args.erase(args.begin() + static_cast<long>(i),
                   args.begin() + static_cast<long>(std::min(i + 2, args.size())));
        return ec == std::errc() && ptr == value.data() + value.size() && stage > 0 ? stage : -1;
    }
    return 0;
}

// The window with its renderer, or the headless backend when none is wanted or none can be had.
struct Display {
    std::unique_ptr<bg::Window> window;
    std::unique_ptr<bg::Renderer> renderer;
    std::unique_ptr<bg::SdlInput> input;
    ~Display() {
        // The renderer's GPU objects go before the context that holds them.
        input.reset();
        renderer.reset();
        window.reset();
    }
};

void OpenDisplay(const bg::LaunchOptions& options, Display& display) {
    bg::Screen::SetSize(options.windowWidth, options.windowHeight);
    std::unique_ptr<bg::RenderBackend> backend;
    if (!options.headless) {
        display.window =
            bg::Window::Create({"Blastgrid", options.windowWidth, options.windowHeight, options.fullscreen});
        if (display.window) backend = bg::GLBackend::Create(display.window->isGles());
        if (!backend) {
            bg::Log::Error("blastgrid: no window could be opened; running headless.");
            display.window.reset();
        }
    }
    display.renderer = std::make_unique<bg::Renderer>(std::move(backend));
    bg::Canvas::InstallOverlay(*display.renderer);
    if (display.window) display.input = std::make_unique<bg::SdlInput>(*display.window);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int viewStageArg = TakeViewStage(args);
    // The guest's first: its --name is the player's, not the room's.
    std::string lanError;
    const std::optional<bg::AutoGuestOptions> lanGuest = bg::AutoGuest::TakeOptions(args, lanError);
    std::optional<bg::DedicatedHostOptions> lanHost;
    if (lanError.empty()) lanHost = bg::DedicatedHost::TakeOptions(args, lanError);
    if (!lanError.empty()) {
        std::fprintf(stderr, "blastgrid: %s\n\n%s%s%s", lanError.c_str(),
                     bg::LaunchUsage("blastgrid").c_str(), bg::DedicatedHost::Usage(),
                     bg::AutoGuest::Usage());
        return 2;
    }
    // The languages of the text tables; any other falls back to the first.
    const auto parsed = bg::ParseLaunchOptions(args, {{"en", "English"}, {"zh", "Chinese"}});
    if (!parsed.options || viewStageArg < 0) {
        std::fprintf(
            stderr, "blastgrid: %s\n\n%s  --view-stage N        show stage N's map (developer aid)\n",
            parsed.options ? "--view-stage needs a stage number of at least 1" : parsed.error.c_str(),
            bg::LaunchUsage("blastgrid").c_str());
        return 2;
    }
    for (const std::string& note : parsed.notes)
        std::fprintf(stderr, "blastgrid: %s\n", note.c_str());
    const bg::LaunchOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(bg::LaunchUsage("blastgrid").c_str(), stdout);
        std::fputs("  --view-stage N        show stage N's map (developer aid)\n", stdout);
        std::fputs(bg::DedicatedHost::Usage(), stdout);
        std::fputs(bg::AutoGuest::Usage(), stdout);
        return 0;
    }
    bg::Log::SetVerbose(options.verbose);
    bg::Platform::Init({options.dataDir, options.assetsDir, options.language});
    bg::LogMgr::InitInstance();
    if (options.seed) bg::Random::Seed(*options.seed);
    if (!options.lanBroadcast.empty()) bg::NetDiscovery::SetBroadcastAddress(options.lanBroadcast);
    if (options.port > 0) bg::NetworkMgr::Instance().setServerPort(options.port);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::optional<bg::InputScript> script;
    if (!options.inputScript.empty()) {
        script = bg::InputScript::Load(options.inputScript);
        if (!script) return 2;
    }

    // A scripted run steps every frame by exactly 1/60 s, however fast it is drawn, so that the
    // same script and seed play the same game; a benchmark keeps real time and the frame cap.
    std::unique_ptr<bg::Clock> clock;
    if (script && !options.realTime)
        clock = std::make_unique<bg::ManualClock>(bg::SystemClock().UnixMillis());
    bg::Engine engine(std::move(clock));
    bg::Time::setTargetFrameRate(bg::GameMain::TARGET_FRAME_RATE);
    Display display;
    OpenDisplay(options, display);
    bg::Audio::Open(!options.headless);
    engine.AddFrameHook(bg::FramePhase::Input, [&] {
        bg::Input::BeginFrame();
        if (display.input) display.input->Pump();
        if (script) script->FeedUntil(bg::Time::unscaledTime());
    });
    engine.AddFrameHook(bg::FramePhase::Render, [&] {
        // A still picture is neither drawn nor swapped again: menus and pause cost next to nothing.
        if (display.renderer->RenderIfChanged() && display.window) display.window->SwapBuffers();
    });
    bg::Log::Info("blastgrid: data folder {}, assets {}", bg::Platform::PersistentDataPath(),
                  bg::Platform::AssetsPath());

    bg::InstallGameHooks();
    if (lanHost) {
        if (!bg::DedicatedHost::Create(*lanHost)) {
            bg::LogMgr::ShutdownInstance();
            return 1;
        }
    } else if (viewStageArg > 0) {
        bg::StageViewer::Show(viewStageArg);
    } else {
        bg::GameMain* game = bg::GameMain::CreateScene();
        if (lanGuest) bg::AutoGuest::Create(*lanGuest, *game);
    }

    engine.Run(options.frames);
    bg::DedicatedHost::Shutdown();
    // Closing the game leaves another device's host on purpose: it keeps no seat for a return.
    bg::NetworkMgr::Instance().StopClient();
    int status = 0;
    if (!options.screenshot.empty() && !display.renderer->SaveScreenshot(options.screenshot)) status = 1;
    bg::Prefs::Save();
    bg::Audio::Close();
    bg::LogMgr::ShutdownInstance();
    return status;
}
