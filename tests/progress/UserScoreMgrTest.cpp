// Best scores per map and mode, and the score file they live in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestWorld.h"
#include "engine/platform/Files.h"
#include "progress/UserScoreMgr.h"

namespace bg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TestWorld;

// Checks how best scores are keyed, compared, written to the score file and read back. An update
// goes from map and mode to a key, from the key to the record in memory, and from there to a JSON
// file that these helpers read and write directly. The record loads when the manager is first
// used, so a test that wants a stored file must write it before its first call to Instance. A file
// that is absent reads as "<missing>", which keeps it apart from an empty one.
std::string ReadScoreFile() {
    return Files::ReadAllText(UserScoreMgr::userScoreFullPath()).value_or("<missing>");
}

// Creates the folder first, since an output stream does not make one. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before the manager looks for it.
void WriteScoreFile(const std::string& text) {
    fs::create_directories(UserScoreMgr::userScoreFolder());
    std::ofstream(UserScoreMgr::userScoreFullPath()) << text;
}

// A numbered stage becomes LEVEL and its number, while a custom map goes in under its own name.
// The mode follows in both, so one map has a separate best score per mode.
TEST(ScoreKeys, NameTheMapAndTheMode) {
    EXPECT_EQ(UserScoreMgr::ScoreKey(3, GAME_MODE::STAGE), "LEVEL3_STAGE");
    EXPECT_EQ(UserScoreMgr::ScoreKey(12, GAME_MODE::ENDLESS), "LEVEL12_ENDLESS");
    EXPECT_EQ(UserScoreMgr::ScoreKey("castle", GAME_MODE::VERSUS), "castle_VERSUS");
}

class BestScores : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(BestScores, TheFileIsUnderUserDataInTheDataFolder) {
    EXPECT_EQ(UserScoreMgr::userScoreFullPath(), world.dataDir() + "/UserData/UserScore.dat");
}

TEST_F(BestScores, OnlyABetterScoreReplacesTheBestAndEveryUpdateWritesTheFile) {
    UserScoreMgr& scores = UserScoreMgr::Instance();
    scores.UpdateUserScore(3, GAME_MODE::STAGE, 100);
    // 80 does not beat 100, so the best stays. ENDLESS on the same stage has a key of its own and
    // still reads 0.
    scores.UpdateUserScore(3, GAME_MODE::STAGE, 80);
    EXPECT_EQ(scores.GetUserScore(3, GAME_MODE::STAGE), 100);
    EXPECT_EQ(scores.GetUserScore(3, GAME_MODE::ENDLESS), 0);
    scores.UpdateUserScore("castle", GAME_MODE::VERSUS, 40);
    EXPECT_EQ(scores.GetUserScore("castle", GAME_MODE::VERSUS), 40);
    // Keys and values are two parallel lists: the score at one index belongs to the key at the
    // same index. The whole text is compared, so a change in spacing or order fails here.
    EXPECT_EQ(ReadScoreFile(),
              R"({"dictScore":{"m_keys":["LEVEL3_STAGE","castle_VERSUS"],"m_values":[100,40]}})");
    // Written by replacing the file: nothing else is left in the folder.
    EXPECT_EQ(Files::ListFiles(UserScoreMgr::userScoreFolder(), "*"),
              std::vector<std::string>{"UserScore.dat"});
}

TEST_F(BestScores, AZeroScoreOnANewKeyStoresNothingButStillWrites) {
    // An unknown key counts as 0, and 0 is not better than 0, so no entry is made. The file is
    // still written, with both lists empty.
    UserScoreMgr::Instance().UpdateUserScore(5, GAME_MODE::STAGE, 0);
    EXPECT_EQ(ReadScoreFile(), R"({"dictScore":{"m_keys":[],"m_values":[]}})");
}

TEST_F(BestScores, AStoredFileIsReadOnFirstUse) {
    // Has to come before the first Instance call, which loads the record.
    WriteScoreFile(R"({"dictScore":{"m_keys":["LEVEL1_STAGE","castle_ENDLESS"],"m_values":[250,7]}})");
    LogCapture log;
    EXPECT_EQ(UserScoreMgr::Instance().GetUserScore(1, GAME_MODE::STAGE), 250);
    EXPECT_EQ(UserScoreMgr::Instance().GetUserScore("castle", GAME_MODE::ENDLESS), 7);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(BestScores, AMissingFileIsAnEmptyRecordWithoutComplaint) {
    LogCapture log;
    EXPECT_EQ(UserScoreMgr::Instance().GetUserScore(1, GAME_MODE::STAGE), 0);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Each damaged form runs in a process of its own, since the record loads once per process.
class DamagedScoreFile : public BestScores, public ::testing::WithParamInterface<const char*> {};

// The load error is expected right after Instance, before a score is asked for. The damaged
// content is then dropped as a whole, and the next update leaves a file with its own single entry.
TEST_P(DamagedScoreFile, IsLikeAnEmptyFileAndTheNextUpdateWritesOverIt) {
    WriteScoreFile(GetParam());
    LogCapture log;
    UserScoreMgr& scores = UserScoreMgr::Instance();
    EXPECT_TRUE(log.Contains(LogType::Error, "UserScoreMgr.Load  error: read file " +
                                                 UserScoreMgr::userScoreFullPath() + " failed."));
    EXPECT_EQ(scores.GetUserScore(1, GAME_MODE::STAGE), 0);
    scores.UpdateUserScore(1, GAME_MODE::STAGE, 30);
    EXPECT_EQ(ReadScoreFile(), R"({"dictScore":{"m_keys":["LEVEL1_STAGE"],"m_values":[30]}})");
}

// In order: an empty file, JSON cut off in the middle, plain text, a list at the top, a number in
// place of the record, a key that is not a string, and the same key twice. The last two are
// well-formed JSON and are turned down for their content.
INSTANTIATE_TEST_SUITE_P(Forms, DamagedScoreFile,
                         ::testing::Values("", "{\"dictScore\":{\"m_keys\":[\"LEVEL1_STAGE\"],\"m_val",
                                           "not json", "[]", R"({"dictScore":7})",
                                           R"({"dictScore":{"m_keys":[1],"m_values":[1]}})",
                                           R"({"dictScore":{"m_keys":["a","a"],"m_values":[1,2]}})"));

}  // namespace
}  // namespace bg
