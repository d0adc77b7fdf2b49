#pragma once
// Where the game keeps its files, which language the player's system uses, and the quit request the
// frame loop watches. Init runs once at start-up, before other threads are started.
#include <string>

namespace bg {

// Empty fields are decided by Platform::Init from the environment. The {} initialisers let callers name
// only the fields they set without -Wmissing-field-initializers.
struct PlatformOptions {
    std::string dataDir{};    // the player's writable folder: preferences, saves, logs
    std::string assetsDir{};  // the packaged, read-only game data
    std::string language{};   // e.g. "de" or "pt_BR"; overrides the system's locale
};

class Platform {
public:
    // Data folder: options.dataDir, else $BLASTGRID_DATA_DIR, else $XDG_DATA_HOME/blastgrid, else
    // $HOME/.local/share/blastgrid; created when missing. Assets folder: options.assetsDir, else
    // $BLASTGRID_ASSETS_DIR, else an installed copy (<exe dir>/assets or <exe
    // dir>/../share/blastgrid/assets), else the source tree's. Loads the preferences from the data folder and
    // clears the quit request.
    static void Init(const PlatformOptions& options = {});

    // Both without a trailing slash; empty before Init.
    static const std::string& PersistentDataPath();
    static const std::string& AssetsPath();

    // Lower-case two-letter language code: from options.language when given, else from the first
    // non-empty of LC_ALL, LC_MESSAGES and LANG. "en" for the C locale or anything unrecognisable.
    static std::string SystemLanguage();

    // Asks the frame loop to stop after the current frame. Safe from any thread.
    static void Quit();
    static bool IsQuitRequested();
};

}  // namespace bg
