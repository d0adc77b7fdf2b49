/*
 * Tests Prefs, a static store of typed values kept in memory and written as JSON to prefs.json.
 * Load picks the folder and replaces what is in memory, the setters and deletions change memory,
 * and Save writes to the folder last loaded. A file that cannot be used is renamed to a free
 * ".bad" name, reported in the log, and defaults apply. Since the store outlives a test, the
 * fixture calls Load on a new folder before each one, and ErrorLines objects collect the errors
 * logged while they exist.
 */
#include "engine/platform/Prefs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

using test::ErrorLines;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path would turn the file name into "/prefs.json", at the root of the file
        // system.
        ASSERT_FALSE(dir_.empty());
        // Drops the values left by the test before and directs Save to this folder.
        Prefs::Load(dir_);
    }

    std::string PrefsFile() const { return dir_ + "/prefs.json"; }

    test::TempDir temp_;
    // Has to stay below temp_, because members are initialised in the order they are declared.
    const std::string dir_ = temp_.path();
};

TEST_F(PrefsTest, ValuesSurviveSaveAndAFreshLoad) {
    Prefs::SetInt("level", 12);
    Prefs::SetInt("lowest", INT_MIN);
    Prefs::SetInt("highest", INT_MAX);
    Prefs::SetFloat("volume", 0.8f);
    // A whole number must still be written so that it reads as a float. Stored as a bare 3 it
    // would come back as an integer, which GetFloat does not accept.
    Prefs::SetFloat("whole", 3.f);
    Prefs::SetFloat("tiny", 7.038531e-26f);  // its shortest decimal reads back as a different float
    Prefs::SetFloat("huge", std::numeric_limits<float>::max());
    // The literal is split after \x9F because the "e" that follows is a hex digit and would be
    // taken into the escape. The quotes and the newline need escaping in JSON, and the other bytes
    // are UTF-8.
    Prefs::SetString("name",
                     "Gr\xC3\xB6\xC3\x9F"
                     "e \xE7\x88\x86\xE5\xBC\xBE \"quoted\"\n");
    Prefs::SetString("empty", "");
    ASSERT_TRUE(Prefs::Save());

    // Empties memory without saving, so the values checked below can come from the file alone.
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
    // A stored empty string is a value, not a missing key, so the default must not replace it.
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
}

TEST_F(PrefsTest, SavedFileHasSortedKeysAndShortNumbers) {
    // The keys are set out of order, so the order in the file is the work of Save.
    Prefs::SetInt("zoom", 2);
    Prefs::SetString("music", "on");
    // Widened to double this would print as 0.800000011920929; the file must hold the short form
    // that still reads back as the same float.
    Prefs::SetFloat("alpha", 0.8f);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Files::ReadAllText(PrefsFile()),
              "{\n  \"alpha\": 0.8,\n  \"music\": \"on\",\n  \"zoom\": 2\n}\n");
}

TEST_F(PrefsTest, KindsAreKeptApartBeforeAndAfterReload) {
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 5.f);
    Prefs::SetString("s", "5");
    EXPECT_EQ(Prefs::GetInt("i", -1), 5);
    // A value set in this run and read as another kind gives the caller's default; nothing is
    // converted, not even 5 to 5.0.
    EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("f", -1.f), 5.f);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetString("s", "d"), "5");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1.f), -1.f);

    // Each comes back as its own kind; read as another it is a damaged file (the test below).
    ASSERT_TRUE(Prefs::Save());
    ErrorLines errors;
    Prefs::Load(dir_);
    EXPECT_EQ(Prefs::GetInt("i", -1), 5);
    EXPECT_EQ(Prefs::GetFloat("f", -1.f), 5.f);
    EXPECT_EQ(Prefs::GetString("s", "d"), "5");
    EXPECT_TRUE(errors.lines.empty());

    // Setting another kind replaces the value rather than adding a second one.
    Prefs::SetString("i", "text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "text");
}

TEST_F(PrefsTest, ChangesAreVisibleAtOnceAndWrittenOnlyBySave) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    // Setting values does not touch the disk, so the file does not exist before the first Save.
    EXPECT_FALSE(Files::Exists(PrefsFile()));
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::Load(dir_);  // the deletion was never saved
    EXPECT_EQ(Prefs::GetInt("a"), 1);

    // Deleted a second time because the Load above brought the key back from the file.
    Prefs::DeleteKey("a");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load(dir_);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    // Saving an empty store must overwrite the old file; were it skipped, "b" would return with
    // the next Load.
    ASSERT_TRUE(Prefs::Save());
    Prefs::Load(dir_);
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndDefaultsApply) {
    struct Case {
        const char* label;
        std::string text;
    };
    // Several rows hold a good "level" next to the damage, so a loader that kept what it had read
    // so far would fail the HasKey check. 4294967296 is 2^32, beyond an int, and 1e39 is beyond
    // the largest float, about 3.4e38. The million brackets would use up the stack of a parser
    // that recursed for each one.
    const Case cases[] = {
        {"garbage", "volume=0.8\nmusic=on\n"},
        {"empty", ""},
        {"array", "[1, 2, 3]"},
        {"wrong member type", R"({"level": 3, "music": true})"},
        {"nested object", R"({"level": 3, "video": {"width": 640}})"},
        {"integer out of range", R"({"level": 4294967296})"},
        {"number beyond a float", R"({"level": 3, "volume": 1e39})"},
        {"truncated", "{\n  \"level\": 3,\n  \"name\": \"Pl"},
        {"member given twice", R"({"level": 3, "level": 4})"},
        {"a million open brackets", R"({"level": 3, "video": )" + std::string(1'000'000, '[')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The label doubles as a folder name, so labels must be unique and free of slashes.
        const std::string folder = dir_ + "/" + c.label;
        const std::string file = folder + "/prefs.json";
        ASSERT_TRUE(Files::CreateDirectories(folder));
        // Takes the first name in advance, which forces the loader on to ".bad.1".
        ASSERT_TRUE(Files::WriteAllText(file + ".bad", "an older damaged file"));
        ASSERT_TRUE(Files::WriteAllText(file, c.text));

        ErrorLines errors;
        Prefs::Load(folder);
        // The row before left "level" set to 1 in memory, so this also shows that a failed Load
        // clears the old values.
        EXPECT_FALSE(Prefs::HasKey("level"));
        EXPECT_EQ(Prefs::GetInt("level", 7), 7);
        EXPECT_FALSE(Files::Exists(file));
        // The older one is kept; this one takes the next free name.
        EXPECT_EQ(Files::ReadAllText(file + ".bad"), "an older damaged file");
        EXPECT_EQ(Files::ReadAllText(file + ".bad.1"), c.text);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(file + ".bad.1"), std::string::npos) << errors.lines[0];

        // The next save starts a clean file that loads without complaint.
        Prefs::SetInt("level", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Load(folder);
        EXPECT_EQ(Prefs::GetInt("level"), 1);
        // Still the one line from the damaged file, so the reload added no error.
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST_F(PrefsTest, EveryDamagedFileIsKeptUnderItsOwnName) {
    const std::string texts[] = {"first", "second", "third"};
    for (const std::string& text : texts) {
        ASSERT_TRUE(Files::WriteAllText(PrefsFile(), text));
        // Each Load moves the file away, which frees the name for the next text.
        Prefs::Load(dir_);
    }
    // The list has no plain prefs.json, since the last damaged file was moved as well.
    EXPECT_EQ(Files::ListFiles(dir_, "*"),
              (std::vector<std::string>{"prefs.json.bad", "prefs.json.bad.1", "prefs.json.bad.2"}));
    EXPECT_EQ(Files::ReadAllText(PrefsFile() + ".bad"), "first");
    EXPECT_EQ(Files::ReadAllText(PrefsFile() + ".bad.2"), "third");
}

// No text can come of these; reading them as the library would hangs the start (a pipe waits for a
// writer) or runs out of memory (a device never ends). Each is refused and moved aside like a file
// with damaged text.
TEST_F(PrefsTest, FilesThatGiveNoTextAreDamagedFiles) {
    struct Case {
        const char* label;
        // Must return void, because the ASSERT macros used in these functions leave them with a
        // plain return. Such a failure ends the function but not the loop that called it.
        std::function<void(const std::string& file)> make;
    };
    const Case cases[] = {
        {"pipe", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"link to a device", [](const std::string& file) { fs::create_symlink("/dev/zero", file); }},
        {"larger than 4 MiB",
         [](const std::string& file) {
             ASSERT_TRUE(Files::WriteAllText(file, R"({"level": 3})"));
             // 4 << 20 is 4194304, so the file is one byte over the limit. The added part reads as
             // zeros and takes up no disk space where sparse files are supported.
             fs::resize_file(file, (4u << 20) + 1);  // sparse
         }},
        {"folder", [](const std::string& file) { ASSERT_TRUE(Files::CreateDirectories(file)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = dir_ + "/" + c.label;
        const std::string file = folder + "/prefs.json";
        ASSERT_TRUE(Files::CreateDirectories(folder));
        c.make(file);

        ErrorLines errors;
        Prefs::Load(folder);
        EXPECT_FALSE(Prefs::HasKey("level"));
        std::error_code ec;
        // symlink_status looks at the link itself. A plain exists check would follow it to the
        // device and say nothing about whether the link was moved.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file, ec)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(file + ".bad", ec)));
        // The number of lines is left open here; the last one has to tell where the file went.
        ASSERT_FALSE(errors.lines.empty());
        EXPECT_NE(errors.lines.back().find("moved it to " + file + ".bad"), std::string::npos)
            << errors.lines.back();

        // With the odd entry gone the name is free, so Save can put an ordinary file where a pipe,
        // link or folder stood.
        Prefs::SetInt("level", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Load(folder);
        EXPECT_EQ(Prefs::GetInt("level"), 1);
    }
}

// Gold stored as 600.0 or "600" used to read as 0 and be lost at the next save. Read as its own kind
// by the game, a value of another kind shows the file damaged: it is kept aside, reported, and the
// game goes on from defaults.
TEST_F(PrefsTest, AValueOfAnotherKindThanTheGameReadsIsADamagedFile) {
    struct Case {
        const char* stored;
        std::function<void()> read;
        const char* problem;
    };
    // The defaults differ from the stored values, so any conversion would show: 600.0 read as an
    // integer must give 7, not 600.
    const Case cases[] = {
        {"600.0", [] { EXPECT_EQ(Prefs::GetInt("gold", 7), 7); },
         R"(member "gold" is a number, not an integer)"},
        {R"("600")", [] { EXPECT_EQ(Prefs::GetInt("gold", 7), 7); },
         R"(member "gold" is a text, not an integer)"},
        {"600", [] { EXPECT_EQ(Prefs::GetFloat("gold", 7.f), 7.f); },
         R"(member "gold" is an integer, not a number)"},
        {"0.5", [] { EXPECT_EQ(Prefs::GetString("gold", "d"), "d"); },
         R"(member "gold" is a number, not a text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string folder = dir_ + "/" + c.stored;
        const std::string file = folder + "/prefs.json";
        // Doubled braces are how fmt writes single ones; the first row gives {"gold": 600.0,
        // "stage": 9}.
        const std::string text = fmt::format(R"({{"gold": {}, "stage": 9}})", c.stored);
        ASSERT_TRUE(Files::CreateDirectories(folder));
        ASSERT_TRUE(Files::WriteAllText(file, text));

        ErrorLines errors;
        Prefs::Load(folder);
        // Set after Load and therefore not part of the damaged file, which is what lets it survive
        // below.
        Prefs::SetInt("set since", 1);
        EXPECT_TRUE(errors.lines.empty()) << "the file reads; only the game knows the kind it wants";
        // The typed read is what finds the damage, so this getter moves the file, logs the error
        // and drops the loaded values before it returns the default.
        c.read();
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(c.problem), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find("moved it to " + file + ".bad"), std::string::npos) << errors.lines[0];
        EXPECT_EQ(Files::ReadAllText(file + ".bad"), text);
        EXPECT_FALSE(Files::Exists(file));
        // Defaults for all the file said; what the game set since stays.
        EXPECT_FALSE(Prefs::HasKey("gold"));
        // The 9 in the file was well formed, yet it goes with the rest, so the default of 1 is
        // returned.
        EXPECT_EQ(Prefs::GetInt("stage", 1), 1);
        EXPECT_EQ(Prefs::GetInt("set since"), 1);

        // The next save leaves the kept file alone.
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(Files::ReadAllText(file + ".bad"), text);
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST_F(PrefsTest, SaveLargerThanLoadWouldReadIsRefused) {
    Prefs::SetInt("level", 3);
    ASSERT_TRUE(Prefs::Save());
    // The value alone is 4194304 characters, so with its key, quotes and the other member the text
    // passes 4 MiB.
    Prefs::SetString("huge", std::string(4u << 20, 'x'));
    ErrorLines errors;
    EXPECT_FALSE(Prefs::Save());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(Prefs::SaveProblem().find("more than the"), std::string::npos) << Prefs::SaveProblem();
    // Load discards the huge string from memory and reads the file of the first Save, which the
    // refused one must not have shortened or replaced.
    Prefs::Load(dir_);
    EXPECT_EQ(Prefs::GetInt("level"), 3) << "the last good file stays";
}

TEST_F(PrefsTest, MissingFileIsEmptyPrefsWithoutError) {
    // Never saved, so a Load that merely skipped a missing file would leave it in memory.
    Prefs::SetInt("left over", 1);
    ErrorLines errors;
    Prefs::Load(dir_);
    EXPECT_FALSE(Prefs::HasKey("left over"));
    EXPECT_TRUE(errors.lines.empty());
    // Load must not create a file of its own.
    EXPECT_TRUE(Files::ListFiles(dir_, "*").empty());
}

TEST_F(PrefsTest, SaveIntoAMissingFolderFailsWithAnError) {
    const std::string folder = dir_ + "/gone";
    // A missing folder is accepted here; it still becomes the target of the next Save, which does
    // not create it.
    Prefs::Load(folder);
    Prefs::SetInt("level", 3);
    ErrorLines errors;
    EXPECT_FALSE(Prefs::Save());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(folder + "/prefs.json"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(Prefs::GetInt("level"), 3);  // still there for a later attempt
    // This is the system's own message for ENOENT, passed on without a prefix.
    EXPECT_EQ(Prefs::SaveProblem(), "No such file or directory");

    ASSERT_TRUE(Files::CreateDirectories(folder));
    // Nothing is set or loaded again, so the retry relies on the value and the path kept from the
    // failed attempt.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::SaveProblem(), "") << "a save that works clears it";
}

TEST_F(PrefsTest, NumbersWithoutAJsonFormAreRefused) {
    // Gives the key a good value first, so that a refused one can be seen to leave it alone.
    Prefs::SetFloat("volume", 0.5f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        ErrorLines errors;
        Prefs::SetFloat("volume", bad);
        // The collector is new in each round, so every refused number logs exactly one error.
        EXPECT_EQ(errors.lines.size(), 1u);
        EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    }
    // JSON has no notation for NaN or infinity; since none was stored, saving still works.
    EXPECT_TRUE(Prefs::Save());
}

}  // namespace
}  // namespace bg
