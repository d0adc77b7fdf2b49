#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

class ErrorLines {
public:
    ErrorLines() {
        id_ = Log::Subscribe([this](LogType type, const std::string& message, const std::string&) {
            if (type == LogType::Error) lines.push_back(message);
        });
    }
    ~ErrorLines() { Log::Unsubscribe(id_); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> lines;

private:
    int id_ = 0;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/blastgrid-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Prefs::Load(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string PrefsFile() const { return dir_ + "/prefs.json"; }

    std::string dir_;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndAFreshLoad) {
    Prefs::SetInt("level", 12);
    Prefs::SetInt("lowest", INT_MIN);
    Prefs::SetInt("highest", INT_MAX);
    Prefs::SetFloat("volume", 0.8f);
    Prefs::SetFloat("whole", 3.f);
    Prefs::SetFloat("tiny", 7.038531e-26f);  // its shortest decimal reads back as a different float
    Prefs::SetFloat("huge", std::numeric_limits<float>::max());
    Prefs::SetString("name",
                     "Gr\xC3\xB6\xC3\x9F"
                     "e \xE7\x88\x86\xE5\xBC\xBE \"quoted\"\n");
    Prefs::SetString("empty", "");
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteAll();
    ErrorLines errors;
    Prefs::Load(dir_);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(Prefs::GetInt("level"), 12);
    EXPECT_EQ(Prefs::GetInt("lowest"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("highest"), INT_MAX);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.8f);
    EXPECT_EQ(Prefs::GetFloat("whole"), 3.f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 7.038531e-26f);
    EXPECT_EQ(Prefs::GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(Prefs::GetString("name"),
              "Gr\xC3\xB6\xC3\x9F"
              "e \xE7\x88\x86\xE5\xBC\xBE \"quoted\"\n");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}

TEST_F(PrefsTest, SavedFileHasSortedKeysAndShortNumbers) {
    Prefs::SetInt("zoom", 2);
    Prefs::SetString("music", "on");
    Prefs::SetFloat("alpha", 0.8f);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Files::ReadAllText(PrefsFile()),
              "{\n  \"alpha\": 0.8,\n  \"music\": \"on\",\n  \"zoom\": 2\n}\n");
}

TEST_F(PrefsTest, KindsAreKeptApartBeforeAndAfterReload) {
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 5.f);
    Prefs::SetString("s", "5");
    for (const bool reloaded : {false, true}) {
        SCOPED_TRACE(reloaded ? "after reload" : "in memory");
        if (reloaded) {
            ASSERT_TRUE(Prefs::Save());
            Prefs::Load(dir_);
        }
        EXPECT_EQ(Prefs::GetInt("i", -1), 5);
        EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
        EXPECT_EQ(Prefs::GetString("i", "d"), "d");
        EXPECT_EQ(Prefs::GetFloat("f", -1.f), 5.f);
        EXPECT_EQ(Prefs::GetInt("f", -1), -1);
        EXPECT_EQ(Prefs::GetString("f", "d"), "d");
        EXPECT_EQ(Prefs::GetString("s", "d"), "5");
        EXPECT_EQ(Prefs::GetInt("s", -1), -1);
        EXPECT_EQ(Prefs::GetFloat("s", -1.f), -1.f);
    }
    // Setting another kind replaces the value rather than adding a second one.
    Prefs::SetString("i", "text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "text");
}

TEST_F(PrefsTest, ChangesAreVisibleAtOnceAndWrittenOnlyBySave) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(Files::Exists(PrefsFile()));
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::Load(dir_);  // the deletion was never saved
    EXPECT_EQ(Prefs::GetInt("a"), 1);

    Prefs::DeleteKey("a");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load(dir_);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load(dir_);
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndDefaultsApply) {
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"garbage", "volume=0.8\nmusic=on\n"},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"wrong member type", R"({"level": 3, "music": true})"},
        {"nested object", R"({"level": 3, "video": {"width": 640}})"},
        {"integer out of range", R"({"level": 4294967296})"},
        {"number beyond a float", R"({"level": 3, "volume": 1e39})"},
        {"truncated", "{\n  \"level\": 3,\n  \"name\": \"Pl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = dir_ + "/" + c.label;
        const std::string file = folder + "/prefs.json";
        ASSERT_TRUE(Files::CreateDirectories(folder));
        ASSERT_TRUE(Files::WriteAllText(file + ".bad", "an older damaged file"));
        ASSERT_TRUE(Files::WriteAllText(file, c.text));

        ErrorLines errors;
        Prefs::Load(folder);
        EXPECT_FALSE(Prefs::HasKey("level"));
        EXPECT_EQ(Prefs::GetInt("level", 7), 7);
        EXPECT_FALSE(Files::Exists(file));
        EXPECT_EQ(Files::ReadAllText(file + ".bad"), c.text);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.lines[0];

        // The next save starts a clean file that loads without complaint.
        Prefs::SetInt("level", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Load(folder);
        EXPECT_EQ(Prefs::GetInt("level"), 1);
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST_F(PrefsTest, MissingFileIsEmptyPrefsWithoutError) {
    Prefs::SetInt("left over", 1);
    ErrorLines errors;
    Prefs::Load(dir_);
    EXPECT_FALSE(Prefs::HasKey("left over"));
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_TRUE(Files::ListFiles(dir_, "*").empty());
}

TEST_F(PrefsTest, SaveIntoAMissingFolderFailsWithAnError) {
    const std::string folder = dir_ + "/gone";
    Prefs::Load(folder);
    Prefs::SetInt("level", 3);
    ErrorLines errors;
    EXPECT_FALSE(Prefs::Save());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(folder + "/prefs.json"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(Prefs::GetInt("level"), 3);  // still there for a later attempt
    EXPECT_EQ(Prefs::SaveProblem(), "No such file or directory");

    ASSERT_TRUE(Files::CreateDirectories(folder));
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::SaveProblem(), "") << "a save that works clears it";
}

TEST_F(PrefsTest, NumbersWithoutAJsonFormAreRefused) {
    Prefs::SetFloat("volume", 0.5f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        ErrorLines errors;
        Prefs::SetFloat("volume", bad);
        EXPECT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    }
    EXPECT_TRUE(Prefs::Save());
}

}  // namespace
}  // namespace bg
