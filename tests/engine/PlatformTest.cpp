/*
 * Checks how Platform::Init and its static getters settle the language, the data folder and the
 * assets folder from options, environment variables and fallbacks, in that order. The fixture
 * empties the environment, a test sets what it needs, calls Init and reads the result back. Init
 * also creates the data folder, loads the preferences found there and resets the quit request.
 * Platform keeps its state between tests, so each test calls Init itself, with folders under its
 * own temporary directory.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "TestWorld.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

using test::ErrorLines;

// Every variable Platform reads starts unset, so the machine running the tests cannot leak in, and is
// put back afterwards.
class PlatformTest : public ::testing::Test {
protected:
    // A variable that Platform newly reads has to be added here, or the value on the test machine
    // would reach the tests.
    static constexpr const char* kVariables[] = {"BLASTGRID_DATA_DIR",
                                                 "BLASTGRID_ASSETS_DIR",
                                                 "XDG_DATA_HOME",
                                                 "HOME",
                                                 "LC_ALL",
                                                 "LC_MESSAGES",
                                                 "LANG"};

    void SetUp() override {
        for (const char* name : kVariables) {
            // The text is copied before the variable is removed, because the pointer from getenv
            // need not stay valid after unsetenv.
            if (const char* value = std::getenv(name)) saved_[name] = value;
            ::unsetenv(name);
        }
        // With an empty root the paths below would start at the file system's root, as in "/data".
        // A fatal failure in SetUp skips the test body, while TearDown still runs and restores the
        // variables.
        ASSERT_FALSE(root_.empty());
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            // A name missing from the map was unset at the start, so it is removed again even if
            // the test gave it a value.
            const auto it = saved_.find(name);
            if (it != saved_.end()) {
                ::setenv(name, it->second.c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }

    // Keeps two states apart: nullopt removes the variable, while an empty string leaves it set
    // but empty.
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    test::TempDir temp_;
    // Members are initialised in declaration order, so this must stay below temp_, whose path it
    // copies.
    const std::string root_ = temp_.path();
    std::map<std::string, std::string> saved_;
};

TEST_F(PlatformTest, SystemLanguageComesFromTheFirstSetLocaleVariable) {
    // Init runs once, before the variables change, so SystemLanguage has to read them anew at each
    // call.
    Platform::Init({.dataDir = root_ + "/data"});
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        const char* expected;
    };
    // The part before "_", "." or "@" counts, in lower case: "sr_RS@latin" gives "sr" and "FR_fr"
    // gives "fr". Whatever yields no two-letter code ends as "en".
    const Case cases[] = {
        {std::nullopt, std::nullopt, "zh_CN.UTF-8", "zh"},
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "de"},
        {"", "pt_BR", "ja_JP.UTF-8", "pt"},  // an empty variable counts as unset
        {std::nullopt, "", "es_ES", "es"},
        {std::nullopt, std::nullopt, "sr_RS@latin", "sr"},
        {std::nullopt, std::nullopt, "FR_fr", "fr"},
        {std::nullopt, std::nullopt, "ko", "ko"},
        {std::nullopt, std::nullopt, "C", "en"},
        {std::nullopt, std::nullopt, "C.UTF-8", "en"},
        {std::nullopt, std::nullopt, "POSIX", "en"},
        {"C", "de_DE", "de_DE", "en"},                       // LC_ALL decides even when it names no language
        {std::nullopt, std::nullopt, "ast_ES.UTF-8", "en"},  // no two-letter code
        {std::nullopt, std::nullopt, std::nullopt, "en"},
    };
    for (const Case& c : cases) {
        // All three are written for each row, so nothing of the previous row remains.
        SetEnv("LC_ALL", c.lcAll);
        SetEnv("LC_MESSAGES", c.lcMessages);
        SetEnv("LANG", c.lang);
        EXPECT_EQ(Platform::SystemLanguage(), c.expected)
            << c.lcAll.value_or("-") << " / " << c.lcMessages.value_or("-") << " / " << c.lang.value_or("-");
    }
}

TEST_F(PlatformTest, LanguageOptionOverridesTheLocale) {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The option is cut down like a locale name, here with a hyphen and in mixed case: "PT-br"
    // becomes "pt".
    Platform::Init({.dataDir = root_ + "/data", .language = "PT-br"});
    EXPECT_EQ(Platform::SystemLanguage(), "pt");
}

TEST_F(PlatformTest, DataFolderPrecedenceAndCreation) {
    struct Case {
        const char* label;
        std::string option;
        std::optional<std::string> env, xdg, home;
        std::string expected;
    };
    const std::string r = root_;
    // The rows drop the strongest source one after another. Paths from the option and
    // BLASTGRID_DATA_DIR are used as given, less a trailing slash, while XDG_DATA_HOME and HOME
    // get subfolders appended. The empty BLASTGRID_DATA_DIR in the third row counts as unset.
    const Case cases[] = {
        {"option first", r + "/opt/", r + "/env", r + "/xdg", r + "/home", r + "/opt"},
        {"then BLASTGRID_DATA_DIR", "", r + "/env", r + "/xdg", r + "/home", r + "/env"},
        {"then XDG_DATA_HOME", "", "", r + "/xdg", r + "/home", r + "/xdg/blastgrid"},
        {"then HOME", "", std::nullopt, std::nullopt, r + "/home", r + "/home/.local/share/blastgrid"},
        {"relative XDG_DATA_HOME ignored", "", std::nullopt, "relative-xdg-home", r + "/home",
         r + "/home/.local/share/blastgrid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetEnv("BLASTGRID_DATA_DIR", c.env);
        SetEnv("XDG_DATA_HOME", c.xdg);
        SetEnv("HOME", c.home);
        ErrorLines errors;
        Platform::Init({.dataDir = c.option});
        EXPECT_EQ(Platform::PersistentDataPath(), c.expected);
        // Not even the parent folders exist beforehand, so Init has to create the whole chain.
        EXPECT_TRUE(Files::IsDirectory(c.expected));
        EXPECT_TRUE(errors.lines.empty());
        std::error_code ec;
        // The last two rows expect the same folder; without this removal the last would find it
        // already there and prove nothing about its creation. The error code overload does not
        // throw for a failed removal.
        fs::remove_all(c.expected, ec);
    }
    // A relative path would have been created under the working directory.
    EXPECT_FALSE(Files::Exists("relative-xdg-home"));
}

TEST_F(PlatformTest, DataFolderThatCannotBeCreatedIsReported) {
    // A plain file where a parent folder is needed makes creation fail whatever rights the test
    // runs with.
    ASSERT_TRUE(Files::WriteAllText(root_ + "/blocker", "a file"));
    ErrorLines errors;
    Platform::Init({.dataDir = root_ + "/blocker/data"});
    // The chosen path is kept after the failure; Init does not switch to another folder.
    EXPECT_EQ(Platform::PersistentDataPath(), root_ + "/blocker/data");
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines[0].find(root_ + "/blocker/data"), std::string::npos) << errors.lines[0];
}

TEST_F(PlatformTest, InitLoadsThePreferencesOfTheDataFolder) {
    ASSERT_TRUE(Files::CreateDirectories(root_ + "/data"));
    ASSERT_TRUE(Files::WriteAllText(root_ + "/data/prefs.json", R"({"level": 4})"));
    Platform::Init({.dataDir = root_ + "/data"});
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    Prefs::SetInt("level", 5);
    // Init replaces the preferences in memory with those on disk, so without this save the second
    // Init would bring back 4.
    ASSERT_TRUE(Prefs::Save());
    Platform::Init({.dataDir = root_ + "/data"});
    EXPECT_EQ(Prefs::GetInt("level"), 5);
}

TEST_F(PlatformTest, AssetsFolderPrecedence) {
    ASSERT_TRUE(Files::CreateDirectories(root_ + "/opt-assets"));
    ASSERT_TRUE(Files::CreateDirectories(root_ + "/env-assets"));
    struct Case {
        const char* label;
        std::string option;
        std::optional<std::string> env;
        std::string expected;
    };
    // Trailing slashes are cut off, whether one or two, and the two named folders exist on disk.
    const Case cases[] = {
        {"option first", root_ + "/opt-assets/", root_ + "/env-assets", root_ + "/opt-assets"},
        {"then BLASTGRID_ASSETS_DIR", "", root_ + "/env-assets//", root_ + "/env-assets"},
        // The test program has no installed assets beside it, so the source tree's folder is left.
        {"then the build's default", "", std::nullopt, BLASTGRID_DEFAULT_ASSETS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetEnv("BLASTGRID_ASSETS_DIR", c.env);
        Platform::Init({.dataDir = root_ + "/data", .assetsDir = c.option});
        EXPECT_EQ(Platform::AssetsPath(), c.expected);
    }
}

TEST_F(PlatformTest, InitClearsAnEarlierQuitRequest) {
    // Comes before Init on purpose: the request is static state that would otherwise carry over
    // into a new start.
    Platform::Quit();
    EXPECT_TRUE(Platform::IsQuitRequested());
    Platform::Init({.dataDir = root_ + "/data"});
    EXPECT_FALSE(Platform::IsQuitRequested());
}

}  // namespace
}  // namespace bg
