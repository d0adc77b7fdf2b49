#include "TestWorld.h"

#include <cstdlib>
#include <filesystem>

#include "app/GameSetup.h"
#include "engine/Resources.h"
#include "engine/platform/Platform.h"

namespace bg::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) m_path = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

namespace {
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-world-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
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

LogCapture::LogCapture()
    : m_id(Log::Subscribe([this](LogType type, const std::string& message, const std::string& stack) {
          m_lines.push_back({type, message, stack});
      })) {}

LogCapture::~LogCapture() {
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
