// The log files: identical errors of one cycle merged with their count, warnings and information
// left out, the entry's lines and stack, writing switched off, a new file on a new day, a condition
// with a file prefix of its own, an unwritable folder costing one line, old files removed at start,
// and the writer thread writing its last batch when it stops.
#include "core/LogMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"

namespace bg {

// Frames with external linkage, so that the stack capture can name them; the count after the call
// keeps it from being a tail call that would leave no frame.
int g_logged = 0;
[[gnu::noinline]] void LogErrorFromNamedFrame(const char* text) {
    Log::Error(text);
    ++g_logged;
}
// The string_view picks the overload that takes text. The entry made from it carries a stack of
// its own, which the stack test compares with the one added for a plain error.
[[gnu::noinline]] void LogExceptionFromNamedFrame(const char* text) {
    Log::Exception(std::string_view(text));
    ++g_logged;
}

namespace {

namespace fs = std::filesystem;

// 2026-12-25 10:00 local time, in unix milliseconds.
int64_t Christmas() {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 126 is 2026 and 11 is December.
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 25;
    tm.tm_hour = 10;
    // Leaves it to mktime to work out whether summer time applies, so the hour stays 10 in any
    // time zone.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm)) * 1000;
}
constexpr int64_t kDay = 24LL * 3600 * 1000;

std::string ReadFile(const fs::path& path) {
    // A file that does not exist gives an empty text and no error, so a test that expects content
    // fails at its own check.
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Empty lines are kept, but a line break at the very end adds no further line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);)
        lines.push_back(line);
    return lines;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Moves on by one character after each match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class LogMgrTest : public ::testing::Test {
protected:
    // By default no writer thread runs, so a cycle ends exactly when the test calls DumpLogToFile.
    // The clock given to the manager reads the fixture's `now`, so the fixture must outlive the
    // manager, which it does as each test holds it in a local variable.
    std::unique_ptr<LogMgr> Make(bool runWriter = false) {
        return std::make_unique<LogMgr>(
            LogMgr::Settings{world.dataDir(), runWriter, [this] { return now.load(); }});
    }
    fs::path LogFile(const std::string& name) const { return fs::path(world.dataDir()) / "Log" / name; }

    test::TestWorld world;
    // Atomic because the manager may read the clock from its writer thread while the test runs.
    std::atomic<int64_t> now{Christmas()};
};

TEST_F(LogMgrTest, FiveIdenticalErrorsOfOneCycleAreOneEntryWithTheirCountWarningsAreLeftOut) {
    auto mgr = Make();
    // Equal texts within one cycle become a single entry, headed by a line with their number.
    for (int i = 0; i < 5; ++i)
        Log::Error("MapData.AddRole error: roleData cannot be null.");
    Log::Warning("a warning");
    Log::Info("an information line");
    Log::Assertion("an assertion");
    mgr->DumpLogToFile();

    const std::string text = ReadFile(LogFile("LOG 26-12-25.txt"));
    const auto lines = Lines(text);
    // The checks below index into the lines, so too short a file must stop the test here.
    ASSERT_GE(lines.size(), 5u) << text;
    EXPECT_EQ(lines[0], "-------------------- Log Begin --------------------");
    EXPECT_EQ(lines[1], "RepeatCount:5");
    // rfind with position 0 only matches at the start of the line, so whatever follows the message
    // on that line does not matter.
    EXPECT_EQ(lines[2].rfind(
                  "===    Error at [10:00:00 0000]===: MapData.AddRole error: roleData cannot be null.", 0),
              0u)
        << lines[2];
    EXPECT_EQ(Count(text, "roleData cannot be null"), 1u);
    EXPECT_EQ(Count(text, "===   Assert at"), 1u);
    EXPECT_EQ(Count(text, "warning"), 0u);
    EXPECT_EQ(Count(text, "information"), 0u);
    // Two entries are expected, the merged error and the assertion.
    EXPECT_EQ(Count(text, "-------------------- Log End --------------------\n\n"), 2u)
        << "an empty line after each entry";
    EXPECT_EQ(Count(text, "RepeatCount:"), 1u) << "the assertion came once";
}

TEST_F(LogMgrTest, AnErrorWithoutStackGetsTheFramesAfterTheLogDispatchOneWithOneItsOwn) {
    auto mgr = Make();
    LogErrorFromNamedFrame("no stack given");
    LogExceptionFromNamedFrame("with its own stack");
    mgr->DumpLogToFile();
    const auto lines = Lines(ReadFile(LogFile("LOG 26-12-25.txt")));
    std::vector<std::string> stackLines;
    // Each entry has one line that opens its stack, so two are expected, in the order of logging.
    for (const auto& l : lines)
        if (l.rfind("===Stack===:", 0) == 0) stackLines.push_back(l);
    ASSERT_EQ(stackLines.size(), 2u);
    const auto first = std::find(lines.begin(), lines.end(), stackLines[0]);
    std::vector<std::string> frames;
    // Collects the first entry's stack, from its opening line up to the line that closes the
    // entry.
    for (auto it = first; it != lines.end() && it->rfind("-------------------- Log End", 0) != 0; ++it)
        frames.push_back(*it);
    // Two frames are needed because the check below reads frames[1].
    ASSERT_GE(frames.size(), 2u);
    for (const auto& f : frames)
        EXPECT_TRUE(f.find("LogMgr") == std::string::npos && f.find("Log:Write") == std::string::npos)
            << "the frames up to the dispatch are dropped: " << f;
    EXPECT_TRUE(frames[0].find("LogErrorFromNamedFrame") != std::string::npos ||
                frames[1].find("LogErrorFromNamedFrame") != std::string::npos)
        << "the logging frame comes first: " << frames[0];
    EXPECT_NE(stackLines[1].find("LogExceptionFromNamedFrame"), std::string::npos) << stackLines[1];
}

TEST_F(LogMgrTest, WritingOffDropsTheQueueAndNothingIsWritten) {
    auto mgr = Make();
    Log::Error("queued before writing was switched off");
    // Switching off empties the queue at once. The first dump then writes nothing, and the second
    // shows that the queued line does not come back when writing is on again.
    mgr->SetEnableWriteFile(false);
    Log::Error("while off");
    mgr->DumpLogToFile();
    mgr->SetEnableWriteFile(true);
    mgr->DumpLogToFile();
    EXPECT_FALSE(fs::exists(LogFile("LOG 26-12-25.txt")));
    Log::Error("after");
    mgr->DumpLogToFile();
    const std::string text = ReadFile(LogFile("LOG 26-12-25.txt"));
    EXPECT_EQ(Count(text, "after"), 1u);
    EXPECT_EQ(Count(text, "while off"), 0u);
    EXPECT_EQ(Count(text, "queued before"), 0u);
}

TEST_F(LogMgrTest, ANewDayWritesANewFileAndAnOldDaysFileGrows) {
    auto mgr = Make();
    Log::Error("first day");
    mgr->DumpLogToFile();
    Log::Error("first day again");
    mgr->DumpLogToFile();
    // The file name follows the clock, so moving it by a day makes the next dump open a new file.
    // The two dumps before it went to the same file, each adding an entry, hence two "Log Begin"
    // lines.
    now += kDay;
    Log::Error("second day");
    mgr->DumpLogToFile();
    const std::string first = ReadFile(LogFile("LOG 26-12-25.txt"));
    const std::string second = ReadFile(LogFile("LOG 26-12-26.txt"));
    EXPECT_EQ(Count(first, "Log Begin"), 2u);
    EXPECT_EQ(Count(first, "second day"), 0u);
    EXPECT_EQ(Count(second, "second day"), 1u);
    EXPECT_EQ(mgr->GetLogPath("LOG"), LogFile("LOG 26-12-26.txt").string());
}

TEST_F(LogMgrTest, AConditionWithAPrefixWritesToItsOwnFile) {
    auto mgr = Make();
    LogMgr::LogInfoEx net;
    // Warnings are normally left out. This condition lets through those whose text contains
    // "NetworkMgr" and sends them to a file that starts with "NET".
    net.eType = static_cast<int32_t>(LogType::Warning);
    net.strLogString = "NetworkMgr";
    net.strLogFile = "NET";
    mgr->AddLogConditionInfo(net);
    // Adding an equal condition again must have no effect, or the line would be written twice.
    mgr->AddLogConditionInfo(net);  // once only
    Log::Warning("NetworkMgr.SetupServer: port taken");
    Log::Warning("another warning");
    mgr->DumpLogToFile();
    const std::string text = ReadFile(LogFile("NET 26-12-25.txt"));
    EXPECT_EQ(Count(text, "NetworkMgr.SetupServer: port taken"), 1u);
    EXPECT_EQ(Count(text, "another warning"), 0u);
    EXPECT_FALSE(fs::exists(LogFile("LOG 26-12-25.txt")));
}

TEST_F(LogMgrTest, AnUnwritableFolderCostsTheLinesAndOneLineSaysSo) {
    // An ofstream does not create folders, so the data folder has to exist before the blocking
    // file can be put into it.
    fs::create_directories(world.dataDir());
    std::ofstream(fs::path(world.dataDir()) / "Log") << "a file where the folder should be";
    auto mgr = Make();
    // Starts after the manager is made, so the lines counted below come from the three cycles.
    test::LogCapture capture;
    for (int cycle = 0; cycle < 3; ++cycle) {
        Log::Error("lost");
        mgr->DumpLogToFile();
    }
    size_t reports = 0;
    for (const auto& line : capture.lines())
        reports += line.message.find("LogMgr.DumpLogToFile error") != std::string::npos;
    EXPECT_EQ(reports, 1u) << "said once, not once a cycle";
    EXPECT_TRUE(fs::is_regular_file(fs::path(world.dataDir()) / "Log"));
}

TEST_F(LogMgrTest, FilesOlderThanTheKeptDaysAreRemovedAtStart) {
    const fs::path folder = fs::path(world.dataDir()) / "Log";
    fs::create_directories(folder);
    // The clock stands at 26-12-25, so 26-12-11 is 14 days old and is kept, while 26-12-10 is 15
    // days old and goes. The files are all written just now, so their age must come from the name,
    // whatever its prefix. A name without a readable date is left alone.
    for (const char* name : {"LOG 26-12-24.txt", "LOG 26-12-11.txt", "LOG 26-12-10.txt", "NET 25-01-01.txt",
                             "notes.txt", "LOG 26-xx-01.txt"})
        std::ofstream(folder / name) << "x";
    // The old files are removed while the manager is being made, so no dump is needed before the
    // checks.
    auto mgr = Make();
    for (const char* kept : {"LOG 26-12-24.txt", "LOG 26-12-11.txt", "notes.txt", "LOG 26-xx-01.txt"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    for (const char* gone : {"LOG 26-12-10.txt", "NET 25-01-01.txt"})
        EXPECT_FALSE(fs::exists(folder / gone)) << gone;
}

TEST_F(LogMgrTest, TheWriterThreadStopsCleanlyWithTheLastBatchWritten) {
    auto mgr = Make(true);
    Log::Error("written on the way out");
    // Destroying the manager must write what is still queued and return only when that is done,
    // since the file is read straight after it.
    mgr.reset();
    EXPECT_EQ(Count(ReadFile(LogFile("LOG 26-12-25.txt")), "written on the way out"), 1u);
}

}  // namespace
}  // namespace bg
