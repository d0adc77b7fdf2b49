/*
 * Builds and tears down what a test runs in: temporary folders, platform paths, an engine on a
 * manual clock and listeners on the log. Each object sets up its part in the constructor and
 * undoes it in the destructor, so its scope decides how long it holds. Platform settings and the
 * resource cache are shared by the whole process: CampaignAssets swaps the assets under the
 * TestWorld made before it and keeps that world's data folder.
 */
#include "TestWorld.h"

#include <cstdlib>
#include <filesystem>

#include "app/GameSetup.h"
#include "engine/Resources.h"
#include "engine/platform/Platform.h"

namespace bg::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-test-XXXXXX").string();
    // mkdtemp writes the final name into the buffer it is given, so the pattern must be a writable
    // string. On failure m_path stays empty, and the destructor then removes nothing.
    if (char* made = mkdtemp(pattern.data())) m_path = made;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

namespace {
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-world-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}
void UseAssets(const std::string& assetsDir) {
    PlatformOptions options;
    // Read before Init replaces the options, so the current data folder carries over to the new
    // assets.
    options.dataDir = Platform::PersistentDataPath();
    options.assetsDir = assetsDir;
    options.language = "en";
    Platform::Init(options);
    Resources::ClearCache();
}
}  // namespace

TestWorld::TestWorld(std::string assetsDir) : m_dataDir(MakeTempDir()) {
    PlatformOptions options;
    options.dataDir = m_dataDir;
    options.assetsDir = std::move(assetsDir);
    options.language = "en";
    Platform::Init(options);
    Resources::ClearCache();
    auto clock = std::make_unique<ManualClock>();
    // The engine takes over the clock in the move below, so the plain pointer is taken first; it
    // is valid only while m_engine lives.
    m_clock = clock.get();
    m_engine = std::make_unique<Engine>(std::move(clock));
    InstallGameHooks();  // as the game's start-up does
}

TestWorld::~TestWorld() {
    m_engine.reset();
    std::error_code ec;
    if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir, ec);
}

void TestWorld::Step(double seconds, double frameSeconds) {
    // Repeated subtraction can leave a rounding remainder, and the tolerance keeps it from running
    // as an extra, almost empty frame. Step(0.04) at 1/60 gives two full frames and one of about
    // 0.0067.
    while (seconds > 1e-9) {
        const double dt = seconds < frameSeconds ? seconds : frameSeconds;
        m_engine->Step(dt);
        seconds -= dt;
    }
}

void TestWorld::StepFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i)
        m_engine->Step(frameSeconds);
}

CampaignAssets::CampaignAssets(int stages) : m_dir(MakeTempDir()) {
    namespace fs = std::filesystem;
    const fs::path source = BLASTGRID_DEFAULT_ASSETS;
    // MapData is not linked as a whole, since that would bring in every shipped stage; a real
    // folder with the chosen stages takes its place.
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "MapData")
            fs::create_symlink(entry.path(), fs::path(m_dir) / entry.path().filename());
    const fs::path maps = fs::path(m_dir) / "MapData";
    fs::create_directory(maps);
    for (int stage = 1; stage <= stages; ++stage) {
        const std::string name = "MapData_" + std::to_string(stage) + ".json";
        const fs::path shipped = source / "MapData" / name;
        // With 3 stages asked for and only the first two shipped, MapData_3.json becomes a link to
        // MapData_1.json.
        fs::create_symlink(fs::exists(shipped) ? shipped : source / "MapData" / "MapData_1.json",
                           maps / name);
    }
    UseAssets(m_dir);
}

CampaignAssets::~CampaignAssets() {
    // The default assets come back before the folder in use disappears. remove_all deletes the
    // links themselves, not the files they point to.
    UseAssets(BLASTGRID_DEFAULT_ASSETS);
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
}

LogCapture::LogCapture()
    : m_id(Log::Subscribe([this](LogType type, const std::string& message, const std::string& stack) {
          m_lines.push_back({type, message, stack});
      })) {}

LogCapture::~LogCapture() {
    // The callback holds a pointer to this object, so the subscription must not outlive it.
    Log::Unsubscribe(m_id);
}

bool LogCapture::Contains(LogType type, const std::string& text) const {
    for (const auto& l : m_lines)
        if (l.type == type && l.message.find(text) != std::string::npos) return true;
    return false;
}

ErrorLines::ErrorLines()
    : m_id(Log::Subscribe([this](LogType type, const std::string& message, const std::string&) {
          if (type == LogType::Error) lines.push_back(message);
      })) {}

ErrorLines::~ErrorLines() {
    Log::Unsubscribe(m_id);
}

size_t LogCapture::Count(LogType type) const {
    size_t n = 0;
    for (const auto& l : m_lines)
        n += l.type == type;
    return n;
}

}  // namespace bg::test
