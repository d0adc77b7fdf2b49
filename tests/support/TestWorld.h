#pragma once
// A headless world for tests: an engine on a manual clock, a fresh temporary data folder, the
// repository's assets and the game's start-up hooks.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace bg::test {

class TestWorld {
public:
    explicit TestWorld(std::string assetsDir = BLASTGRID_DEFAULT_ASSETS);
    ~TestWorld();

    Engine& engine() { return *m_engine; }
    ManualClock& clock() { return *m_clock; }
    const std::string& dataDir() const { return m_dataDir; }

    // Frames of `frameSeconds` until `seconds` have passed (the last one shorter when needed).
    void Step(double seconds, double frameSeconds = 1.0 / 60.0);
    void StepFrames(int frames, double frameSeconds = 1.0 / 60.0);

private:
    std::string m_dataDir;
    ManualClock* m_clock = nullptr;
    std::unique_ptr<Engine> m_engine;
};

// While it lives, the test world plays from the repository's assets with a campaign of exactly
// `stages` stages (those the repository does not ship are copies of stage 1), for tests that count on
// where the campaign ends. Made after the TestWorld, in the same data folder.
class CampaignAssets {
public:
    explicit CampaignAssets(int stages);
    ~CampaignAssets();
    CampaignAssets(const CampaignAssets&) = delete;
    CampaignAssets& operator=(const CampaignAssets&) = delete;

    const std::string& path() const { return m_dir; }

private:
    std::string m_dir;
};

// Records the log lines written while it lives.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string message;
        std::string stackTrace;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    // A line of that type containing `text`.
    bool Contains(LogType type, const std::string& text) const;
    size_t Count(LogType type) const;

private:
    int m_id;
    std::vector<Line> m_lines;
};

// The messages of the error lines written while it lives.
class ErrorLines {
public:
    ErrorLines();
    ~ErrorLines();
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> lines;

private:
    int m_id;
};

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace bg::test
