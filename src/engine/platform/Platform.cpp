/*
 * Settles at start-up where the game's data and assets live, and answers later questions about
 * paths, language and quitting. Init fills one shared State, creates the data folder and then
 * loads the preferences from it; the getters read that State without a lock. The quit request is a
 * separate atomic flag, so it can be raised while other threads run.
 */
#include "engine/platform/Platform.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

namespace bg {
namespace {

// `language` holds the option as it was given, and empty means that the environment decides on
// each query.
struct State {
    std::string dataPath;
    std::string assetsPath;
    std::string language;
};

State& GetState() {
    static State state;
    return state;
}

std::atomic<bool> g_quitRequested{false};

// An unset and an empty variable mean the same: not configured.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Stopping at one character keeps the root folder intact: "/data//" becomes "/data", but "/" stays
// "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeFolder() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    // Services and some containers run without HOME; the account database still knows it.
    std::vector<char> buffer(16 * 1024);
    // The strings in `entry` point into `buffer`, so the folder is copied into the returned string
    // before the buffer goes away. A result of 0 with `found` still null means that the user has
    // no account entry.
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] != '\0')
        return found->pw_dir;
    return {};
}

// The first non-empty source wins, and it is not tested for existence or write access here.
std::string ChooseDataFolder(const PlatformOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (std::string dir = Env("BLASTGRID_DATA_DIR"); !dir.empty()) return dir;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/blastgrid";
    if (std::string home = HomeFolder(); !home.empty()) return home + "/.local/share/blastgrid";
    Log::Error("no home folder is known; keeping the game's data in ./blastgrid-data");
    return "blastgrid-data";
}

// On Linux /proc/self/exe links to the running program, so the result does not depend on the
// working directory. Empty when the link cannot be read, which makes the caller skip the installed
// locations.
std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string ChooseAssetsFolder(const PlatformOptions& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (std::string dir = Env("BLASTGRID_ASSETS_DIR"); !dir.empty()) return dir;
    // An installed game carries its own assets; the source tree's folder is only for running from a build.
    if (const std::string exeDir = ExecutableFolder(); !exeDir.empty()) {
        // For a program in /usr/bin this tries /usr/bin/assets, then /usr/share/blastgrid/assets.
        // The ".." is resolved on the text alone, without following links.
        for (const char* relative : {"assets", "../share/blastgrid/assets"}) {
            const std::string candidate =
                (std::filesystem::path(exeDir) / relative).lexically_normal().string();
            if (Files::IsDirectory(candidate)) return candidate;
        }
    }
    return BLASTGRID_DEFAULT_ASSETS;
}

// "pt_BR.UTF-8", "sr_RS@latin", "zh-Hans" -> "pt", "sr", "zh".
std::string LanguageCode(std::string_view locale) {
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    // Three-letter codes such as "fil" end up as "en" as well.
    if (language.size() != 2) return "en";  // also "C" and "POSIX"
    std::string code;
    for (const char c : language) {
        if (c >= 'A' && c <= 'Z') {
            code += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            code += c;
        } else {
            return "en";
        }
    }
    return code;
}

}  // namespace

void Platform::Init(const PlatformOptions& options) {
    State& state = GetState();
    // A quit requested before Init is dropped here.
    g_quitRequested.store(false);
    state.language = options.language;
    state.dataPath = WithoutTrailingSlash(ChooseDataFolder(options));
    state.assetsPath = WithoutTrailingSlash(ChooseAssetsFolder(options));
    Files::CreateDirectories(state.dataPath);  // a failure is logged; Save reports each write it breaks
    if (!Files::IsDirectory(state.assetsPath))
        Log::Warning("assets folder {} does not exist", state.assetsPath);
    Log::Info("data folder {}, assets folder {}", state.dataPath, state.assetsPath);
    Prefs::Load(state.dataPath);
}

const std::string& Platform::PersistentDataPath() {
    return GetState().dataPath;
}

const std::string& Platform::AssetsPath() {
    return GetState().assetsPath;
}

std::string Platform::SystemLanguage() {
    // A given option settles the matter even when it is unrecognisable: "C" yields "en" without a
    // look at the environment.
    const std::string& chosen = GetState().language;
    if (!chosen.empty()) return LanguageCode(chosen);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is set decides, whether or not it names a language: LC_ALL=C
        // with LANG=de_DE gives "en", not "de".
        if (const std::string value = Env(name); !value.empty()) return LanguageCode(value);
    }
    return "en";
}

// Only raises the flag; the loop has to poll IsQuitRequested to notice it.
void Platform::Quit() {
    g_quitRequested.store(true);
}

bool Platform::IsQuitRequested() {
    return g_quitRequested.load();
}

}  // namespace bg
