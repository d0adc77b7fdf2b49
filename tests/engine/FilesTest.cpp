/*
 * Checks the file helpers against a real temporary folder: reading, replacing, listing, deleting
 * and renaming, with the errors each failure logs. Two tools bring about failures that are hard to
 * get otherwise: a replaced fsync that can fail or look at the folder in mid-write, and a lowered
 * file size limit. Most failure tests also check what remains on disk, since a failed write may
 * leave no temporary behind. ErrorLines gathers the logged errors, so a test can tell a quiet
 * failure from a reported one.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

// Sees every fsync of this program (the definition below stands in for the system's); an errno it
// returns makes that sync fail.
std::function<int(int fd)> g_onFsync;

}  // namespace
}  // namespace bg

// The program's own definition is linked ahead of the C library's, so syncs made by the file
// helpers arrive here. The real sync goes through the raw system call, because calling fsync by
// name would come straight back to this function.
extern "C" int fsync(int fd) {
    if (bg::g_onFsync) {
        if (const int error = bg::g_onFsync(fd)) {
            errno = error;
            return -1;
        }
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace bg {
namespace {

using test::ErrorLines;

// Lowers the file size limit so that writes fail with EFBIG, as they would on a full disk.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with EFBIG instead. The soft limit may not exceed the hard one, hence the
    // minimum.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        active_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        rlimit limited = saved_;
        limited.rlim_cur = std::min(bytes, saved_.rlim_max);
        // Skipped when the old limit could not be read, since there would be nothing valid to
        // restore.
        active_ = active_ && ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        if (active_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and the signal handler a second time, perhaps in the middle
    // of another test.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Tests must check this first: without the limit in force, the large write would simply
    // succeed.
    bool active() const { return active_; }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};

class FilesTest : public ::testing::Test {
protected:
    // An empty path would turn every Path() into a name directly under the root folder, so the
    // test stops before it writes anything.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    // Everything in the folder, hidden entries and sub-folders included.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to make comparisons
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above dir_, which is initialized from it.
    test::TempDir temp_;
    const std::string dir_ = temp_.path();
};

TEST_F(FilesTest, WrittenTextReadsBackByteForByte) {
    // The length 21 counts the literal's closing nul, so that text holds one nul inside and one at
    // its end. The accented literal is split before its "e" because a hex escape would take that
    // letter in as a further digit.
    const std::string cases[] = {
        "",
        "one line\n",
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE7\x88\x86\xE5\xBC\xBE \xF0\x9F\x8E\xAE",
        std::string("nul\0inside\r\nand CRLF", 21),
        std::string(200 * 1024, 'x') + "end",  // larger than one read
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        ASSERT_TRUE(Files::WriteAllText(Path("f.txt"), text));
        EXPECT_EQ(Files::ReadAllText(Path("f.txt")), text);
        EXPECT_EQ(Entries(), std::vector<std::string>{"f.txt"});  // no temporary left over
    }
}

TEST_F(FilesTest, ShorterTextReplacesLongerOldContent) {
    ASSERT_TRUE(Files::WriteAllText(Path("f.txt"), "a long original content"));
    ASSERT_TRUE(Files::WriteAllText(Path("f.txt"), "new"));
    EXPECT_EQ(Files::ReadAllText(Path("f.txt")), "new");
}

// A file that is not there is an ordinary answer: nullopt and no log line, also when the folder is
// missing or a plain file stands where a folder should be. A path that exists but cannot be read
// as a file logs one error with its path.
TEST_F(FilesTest, ReadingReportsOnlyRealFailures) {
    ErrorLines errors;
    EXPECT_EQ(Files::ReadAllText(Path("missing.txt")), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(Path("no-folder/missing.txt")), std::nullopt);
    ASSERT_TRUE(Files::WriteAllText(Path("file"), "x"));
    EXPECT_EQ(Files::ReadAllText(Path("file/missing.txt")), std::nullopt);
    EXPECT_TRUE(errors.lines.empty());

    ASSERT_TRUE(Files::CreateDirectories(Path("folder")));
    EXPECT_EQ(Files::ReadAllText(Path("folder")), std::nullopt);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(Path("folder")), std::string::npos) << errors.lines[0];
}

TEST_F(FilesTest, OnlyRegularFilesWithinTheLimitAreRead) {
    ASSERT_TRUE(Files::WriteAllText(Path("ten"), "0123456789"));
    // The limit is inclusive: ten bytes pass at 10 and fail at 9, as the table below shows.
    EXPECT_EQ(Files::ReadAllText(Path("ten"), 10), "0123456789");
    fs::create_symlink(Path("ten"), Path("link"));
    EXPECT_EQ(Files::ReadAllText(Path("link")), "0123456789") << "a link to a file reads as that file";

    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", Path("zero"));
    struct Case {
        const char* name;
        size_t maxBytes;
        const char* reason;
    };
    const Case cases[] = {
        {"ten", 9, "larger than the 9 bytes"},
        {"pipe", SIZE_MAX, "not a regular file"},  // would wait for a writer for ever
        {"zero", SIZE_MAX, "not a regular file"},  // would never end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count of one covers this case alone.
        ErrorLines errors;
        EXPECT_EQ(Files::ReadAllText(Path(c.name), c.maxBytes), std::nullopt);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(Path(c.name)), std::string::npos) << errors.lines[0];
        EXPECT_NE(errors.lines[0].find(c.reason), std::string::npos) << errors.lines[0];
    }
}

// A rename is only on the disk once its folder is: synced before, a power cut could still bring back
// the old file after the write was reported done.
TEST_F(FilesTest, TheFolderIsSyncedAfterTheRename) {
    ASSERT_TRUE(Files::WriteAllText(Path("save.json"), "old"));
    struct stat folder {};
    ASSERT_EQ(::stat(dir_.c_str(), &folder), 0);
    std::vector<std::string> atFolderSync;  // what the file held at each sync of its folder
    // Device and inode together tell whether the descriptor is the folder, whatever path it was
    // opened by. Returning 0 lets the real sync go ahead.
    g_onFsync = [&](int fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_ino == folder.st_ino && st.st_dev == folder.st_dev)
            atFolderSync.push_back(Files::ReadAllText(Path("save.json")).value_or("none"));
        return 0;
    };
    const bool written = Files::WriteAllText(Path("save.json"), "new");
    // Cleared before any check, since the hook holds references to locals of this test and would
    // outlive them.
    g_onFsync = nullptr;
    EXPECT_TRUE(written);
    // One entry means one sync of the folder, and "new" means the rename had already happened by
    // then.
    EXPECT_EQ(atFolderSync, std::vector<std::string>{"new"});
}

TEST_F(FilesTest, AFailedFolderSyncIsAFailedWrite) {
    g_onFsync = [](int fd) {
        struct stat st {};
        // Fails the sync for folders only, so the file's own sync passes and the write gets as far
        // as the rename.
        return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EIO : 0;
    };
    ErrorLines errors;
    std::string reason;
    const bool written = Files::WriteAllText(Path("save.json"), "new", &reason);
    g_onFsync = nullptr;
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, std::generic_category().message(EIO));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(Path("save.json")), std::string::npos) << errors.lines[0];
    // The new file is already in place when the folder sync fails, so a false result here does not
    // mean that nothing changed.
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"}) << "no temporary left";
}

TEST_F(FilesTest, WriteFailingLikeAFullDiskKeepsTheOldFile) {
    ASSERT_TRUE(Files::WriteAllText(Path("save.json"), "original"));
    ErrorLines errors;
    bool written = true;
    {
        // The limit holds for the whole process, so it lives in its own block and is lifted before
        // the checks read files or print. 16 bytes leave room for the old 8-byte text but not for
        // the 64 KiB one.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.active());
        written = Files::WriteAllText(Path("save.json"), std::string(64 * 1024, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Files::ReadAllText(Path("save.json")), "original");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(Path("save.json")), std::string::npos) << errors.lines[0];
    // The logged line must carry the system's own reason, not just the path.
    EXPECT_NE(errors.lines[0].find(std::generic_category().message(EFBIG)), std::string::npos)
        << errors.lines[0];
}

TEST_F(FilesTest, FailedWritesLeaveTheFolderAsItWas) {
    struct Case {
        const char* label;
        std::string target;
        std::function<void()> setup;
        std::vector<std::string> entriesAfter;
    };
    // The cases share one folder and build on each other: "taken" appears only with the last
    // setup, so the first two expect an empty folder. Neither "nowhere" nor "sub" may be created
    // by the failed write.
    const Case cases[] = {
        {"missing folder", Path("nowhere/f.txt"), [] {}, {}},
        {"no file name", Path("sub/"), [] {}, {}},
        {"folder in the way",
         Path("taken"),
         [this] { ASSERT_TRUE(Files::CreateDirectories(Path("taken"))); },
         {"taken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Runs before the errors are gathered, so only the write itself can add to them.
        c.setup();
        ErrorLines errors;
        EXPECT_FALSE(Files::WriteAllText(c.target, "text"));
        EXPECT_EQ(Entries(), c.entriesAfter);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(c.target), std::string::npos) << errors.lines[0];
    }
    EXPECT_TRUE(Files::IsDirectory(Path("taken")));
}

TEST(FilesPatternTest, MatchesWholeNamesWithStarAndQuestionMark) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // In "abcbd" against "a*bd" the star has to cover "bc": stopping at the first "b" leaves "c"
    // where "d" is needed. An empty pattern matches only an empty name, while a star also matches
    // nothing at all.
    const Case cases[] = {
        {"a.txt", "*.txt", true},
        {"a.txt.bak", "*.txt", false},
        {"MapData_07", "MapData_*", true},
        {"mapdata_07", "MapData_*", false},  // case-sensitive
        {"MapData_", "MapData_*", true},
        {"aXbYbZc", "a*b*c", true},  // the first "b" is the wrong one; needs backtracking
        {"abcbd", "a*bd", true},
        {"abcbe", "a*bd", false},
        {"ab", "a?b", false},
        {"a.b", "a?b", true},
        {"\xC3\xB6", "?", true},  // one character, two bytes
        {"\xC3\xB6", "??", false},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"x", "**", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

TEST_F(FilesTest, ListFilesGivesMatchingFileNamesSorted) {
    // The accented name is split for the same reason as above: its "e" would join the hex escape.
    for (const char* name : {"b.txt", "a.txt", "MapData_02.json", "MapData_01", "notes.md", ".hidden.txt",
                             "Gr\xC3\xB6\xC3\x9F"
                             "e.txt"})
        ASSERT_TRUE(Files::WriteAllText(Path(name), "x"));
    ASSERT_TRUE(Files::CreateDirectories(Path("folder.txt")));  // folders are never listed

    using Names = std::vector<std::string>;
    const std::pair<const char*, Names> cases[] = {
        {"*.txt",
         {".hidden.txt",
          "Gr\xC3\xB6\xC3\x9F"
          "e.txt",
          "a.txt", "b.txt"}},
        {"MapData_*", {"MapData_01", "MapData_02.json"}},
        {"?.txt", {"a.txt", "b.txt"}},
        {"Gr??e.txt",
         {"Gr\xC3\xB6\xC3\x9F"
          "e.txt"}},
        {"notes.md", {"notes.md"}},
        {"nothing*", {}},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(Files::ListFiles(dir_, pattern), expected) << pattern;
    // All seven files, the hidden one included; a star does not treat a leading dot specially.
    EXPECT_EQ(Files::ListFiles(dir_, "*").size(), 7u);
}

TEST_F(FilesTest, ListingAMissingFolderIsEmptyAndQuiet) {
    ErrorLines errors;
    EXPECT_TRUE(Files::ListFiles(Path("missing"), "*").empty());
    EXPECT_TRUE(errors.lines.empty());
}

// An existing folder counts as success, so callers need not look first. A file in the way fails
// both as the last part of the path and as a parent, with one error each, and keeps its content.
TEST_F(FilesTest, CreateDirectoriesMakesNestedFoldersAndRefusesAFileInTheWay) {
    EXPECT_TRUE(Files::CreateDirectories(Path("a/b/c")));
    EXPECT_TRUE(Files::IsDirectory(Path("a/b/c")));
    EXPECT_TRUE(Files::CreateDirectories(Path("a/b/c")));  // already there

    ASSERT_TRUE(Files::WriteAllText(Path("file"), "x"));
    ErrorLines errors;
    EXPECT_FALSE(Files::CreateDirectories(Path("file")));
    EXPECT_FALSE(Files::CreateDirectories(Path("file/sub")));
    EXPECT_EQ(errors.lines.size(), 2u);
    EXPECT_EQ(Files::ReadAllText(Path("file")), "x");
}

TEST_F(FilesTest, DeleteRemovesFilesAndEmptyFoldersOnly) {
    ASSERT_TRUE(Files::WriteAllText(Path("f"), "x"));
    ASSERT_TRUE(Files::CreateDirectories(Path("empty")));
    ASSERT_TRUE(Files::CreateDirectories(Path("full")));
    ASSERT_TRUE(Files::WriteAllText(Path("full/keep"), "x"));

    ErrorLines errors;
    EXPECT_TRUE(Files::Delete(Path("f")));
    EXPECT_TRUE(Files::Delete(Path("empty")));
    // Deleting what does not exist succeeds without an error: the wanted state is already there.
    EXPECT_TRUE(Files::Delete(Path("never-was")));
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(Entries(), std::vector<std::string>{"full"});

    // Deletion does not descend into folders, so one with content is refused and its file
    // survives.
    EXPECT_FALSE(Files::Delete(Path("full")));
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(Files::ReadAllText(Path("full/keep")), "x");
}

TEST_F(FilesTest, RenameReplacesTheTargetAndReportsAMissingSource) {
    ASSERT_TRUE(Files::WriteAllText(Path("from"), "new"));
    ASSERT_TRUE(Files::WriteAllText(Path("to"), "old"));
    EXPECT_TRUE(Files::Rename(Path("from"), Path("to")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"to"});
    EXPECT_EQ(Files::ReadAllText(Path("to")), "new");

    ErrorLines errors;
    // The source went away with the first rename, so this one fails, and the target must keep its
    // content.
    EXPECT_FALSE(Files::Rename(Path("from"), Path("to")));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(Path("from")), std::string::npos) << errors.lines[0];
    EXPECT_EQ(Files::ReadAllText(Path("to")), "new");
}

}  // namespace
}  // namespace bg
