/*
 * Checks FileUtilis::CreateDirectory against the real file system, in temporary folders that each
 * test makes for itself. The tests look at the returned flag, at what exists on disk afterwards
 * and at the logged error. Most paths are tried with and without a closing slash, since both forms
 * must mean the same folder.
 */
#include "core/FileUtilis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestWorld.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

TEST(FileUtilisTest, CreateDirectoryRefusesAnEmptyPathAndAcceptsAnExistingFolder) {
    test::TempDir dir;
    EXPECT_FALSE(FileUtilis::CreateDirectory(""));
    EXPECT_TRUE(FileUtilis::CreateDirectory(dir.path()));
    EXPECT_TRUE(FileUtilis::CreateDirectory(dir.path() + "/"));
}

TEST(FileUtilisTest, CreateDirectoryMakesEveryMissingLevel) {
    for (const char* tail : {"/a/b/c/", "/x/y/z"}) {
        test::TempDir dir;
        test::LogCapture log;
        const std::string path = dir.path() + tail;
        EXPECT_TRUE(FileUtilis::CreateDirectory(path)) << path;
        EXPECT_TRUE(fs::is_directory(path)) << path;
        // For the path with a closing slash this is the folder itself, and for the other its
        // parent.
        EXPECT_TRUE(fs::is_directory(fs::path(path).lexically_normal().parent_path())) << path;
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
}

TEST(FileUtilisTest, CreateDirectoryWithoutAnySeparatorLogsAnError) {
    for (const char* path : {"blastgrid-loose-folder", "blastgrid-loose-folder/"}) {
        test::LogCapture log;
        EXPECT_FALSE(FileUtilis::CreateDirectory(path)) << path;
        EXPECT_TRUE(log.Contains(LogType::Error, "FileUtilis.CreateDirectory error!")) << path;
        // A refused path must leave nothing behind in the working folder.
        EXPECT_FALSE(fs::exists("blastgrid-loose-folder"));
    }
}

TEST(FileUtilisTest, CreateDirectoryUnderARegularFileFails) {
    test::TempDir dir;
    const std::string file = dir.path() + "/file";
    std::ofstream(file) << "not a folder";
    // A regular file stands where a folder is needed, so both depths fail and the file must stay
    // as it was.
    for (const std::string& path : {file + "/sub", file + "/sub/deeper/"}) {
        test::LogCapture log;
        EXPECT_FALSE(FileUtilis::CreateDirectory(path)) << path;
        EXPECT_TRUE(log.Contains(LogType::Error, "FileUtilis.CreateDirectory error")) << path;
        EXPECT_TRUE(fs::is_regular_file(file));
    }
}

}  // namespace
}  // namespace bg
