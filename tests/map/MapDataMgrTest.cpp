// Finding, reading and caching maps: built-in stages under the assets, custom maps in the data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestWorld.h"
#include "map/MapDataMgr.h"

namespace bg {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;
using test::TestWorld;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string MapText(int stageIndex, float width) {
    MapData m;
    m.stageIndex = stageIndex;
    m.mapSize = {width, 9};
    return m.ToJson();
}

// A world on its own small assets folder, with a custom-map folder in its data folder.
class MapStore : public ::testing::Test {
protected:
    MapStore() : world(assets.path()) {}
    void WriteStage(int n, const std::string& text) {
        WriteFile(fs::path(assets.path()) / "MapData" / ("MapData_" + std::to_string(n) + ".json"), text);
    }
    void WriteCustom(const std::string& file, const std::string& text) {
        WriteFile(fs::path(MapDataMgr::Instance().customMapFolder()) / file, text);
    }

    TempDir assets;
    TestWorld world;
    MapDataMgr& mgr = MapDataMgr::Instance();
};

TEST_F(MapStore, CustomMapFolderIsUnderTheDataFolder) {
    EXPECT_EQ(mgr.customMapFolder(), world.dataDir() + "/CustomMap/");
}

TEST_F(MapStore, StageIsCachedAndNumberedByTheStageAskedFor) {
    WriteStage(7, MapText(3, 11));
    const auto first = mgr.GetStageMapData(7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->stageIndex, 7);
    EXPECT_EQ(first->mapSize.x, 11);

    // The cached record itself comes back, edits included, even once the file has changed.
    first->playTime = 99;
    WriteStage(7, MapText(7, 21));
    const auto second = mgr.GetStageMapData(7);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->playTime, 99);

    // LoadMapData reads afresh and does not cache.
    const auto fresh = mgr.LoadMapData("MapData_7", true);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.get(), first.get());
    EXPECT_EQ(fresh->mapSize.x, 21);
}

TEST_F(MapStore, MissingStageGivesNoneAndIsNotCached) {
    LogCapture log;
    EXPECT_FALSE(mgr.GetStageMapData(12));
    EXPECT_TRUE(log.Contains(LogType::Error, "MapDataMgr.LoadMapData error: load file MapData_12 failed."));
    WriteStage(12, MapText(12, 5));
    EXPECT_TRUE(mgr.GetStageMapData(12));
}

TEST_F(MapStore, UnreadableMapsGiveNoneWithTheirLine) {
    WriteStage(2, "");
    WriteStage(3, R"({"dictBlock":{"m_keys":[{"x":1,"y":1},{"x":1,"y":1}],"m_values":[0,0]}})");
    WriteCustom("empty.txt", "");
    WriteCustom("broken.txt", R"({"stageIndex": 1, "mapSize": )");
    struct Case {
        const char* name;
        bool builtIn;
        const char* line;
    };
    const Case cases[] = {
        {"MapData_2", true, "MapDataMgr.LoadMapData error: load file MapData_2 failed."},
        {"MapData_3", true, "MapDataMgr.LoadMapData error: load file MapData_3 failed."},
        {"absent", false, "MapDataMgr.LoadMapData error: read file absent failed."},
        {"empty", false, "MapDataMgr.LoadMapData error: read file empty failed."},
        {"broken", false, "MapDataMgr.LoadMapData error: read file broken failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(mgr.LoadMapData(c.name, c.builtIn));
        EXPECT_TRUE(log.Contains(LogType::Error, c.line));
    }
}

// What a custom map file may be made of by a hostile peer or a damaged folder: nothing that hangs the
// game at the read (a pipe waits for a writer), fills its memory (a device never ends) or is far
// larger than a map.
TEST_F(MapStore, CustomFilesThatAreNoMapFilesAreRefusedAtOnce) {
    const fs::path folder = mgr.customMapFolder();
    fs::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "pipe.txt").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.txt");
    // Sparse: as large as it says, without the bytes on the disk.
    std::ofstream(folder / "huge.txt") << MapText(1, 5);
    fs::resize_file(folder / "huge.txt", MapData::kMaxFileBytes + 1);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", "not a regular file"},
        {"zero", "not a regular file"},
        {"huge", "larger than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(mgr.IsCustomMapExist(c.name));
        EXPECT_FALSE(mgr.LoadMapData(c.name, false));
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("read file ") + c.name + " failed."));
        EXPECT_TRUE(log.Contains(LogType::Error, c.reason));
    }
}

TEST_F(MapStore, CustomMapIsReadFromItsTxtFile) {
    WriteCustom("arena.txt", MapText(1, 15));
    EXPECT_TRUE(mgr.IsCustomMapExist("arena"));
    const auto m = mgr.LoadMapData("arena", false);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mapSize.x, 15);
}

TEST_F(MapStore, NamesThatLeaveTheFolderAreRefusedLikeUnreadableFiles) {
    // A map one folder up, where "../secret" would reach it; and files that only odd names reach.
    WriteFile(fs::path(world.dataDir()) / "secret.txt", MapText(1, 5));
    WriteCustom("..txt", MapText(1, 5));
    WriteCustom("sub/inner.txt", MapText(1, 5));
    WriteFile(fs::path(assets.path()) / "secret.json", MapText(1, 5));
    const std::string names[] = {"",          ".",          "..",         "../secret",
                                 "sub/inner", "sub\\inner", "line\nend",  "tab\tin",
                                 "del\x7fin", "..\\secret", "/etc/passwd"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(mgr.IsCustomMapExist(name));
        EXPECT_FALSE(mgr.LoadMapData(name, false));
        EXPECT_TRUE(log.Contains(
            LogType::Error, "MapDataMgr.LoadMapData error: read file " + EscapeLogText(name) + " failed."));
        EXPECT_FALSE(mgr.LoadMapData(name, true));
        EXPECT_FALSE(mgr.LoadMapData("../" + name, true));
    }
    EXPECT_FALSE(mgr.LoadMapData("../secret", true));
}

TEST_F(MapStore, SearchListsTxtFilesByNameWithoutTheEnding) {
    WriteCustom("a.txt", "{}");
    WriteCustom("b.bak", "{}");
    WriteCustom("my.txt.txt", "{}");
    WriteCustom("folder.txt/inside.txt", "{}");
    WriteCustom(".txt", "{}");
    mgr.SearchAllCustomMap();
    EXPECT_EQ(mgr.GetAllCustomMap(), (std::vector<std::string>{"a", "my.txt"}));
    // Each listed name opens that very file.
    for (const std::string& name : mgr.GetAllCustomMap())
        EXPECT_TRUE(mgr.LoadMapData(name, false)) << name;
}

TEST_F(MapStore, SearchWithoutTheFolderGivesAnEmptyList) {
    WriteCustom("a.txt", "{}");
    mgr.SearchAllCustomMap();
    ASSERT_EQ(mgr.GetAllCustomMap().size(), 1u);
    fs::remove_all(mgr.customMapFolder());
    mgr.SearchAllCustomMap();
    EXPECT_TRUE(mgr.GetAllCustomMap().empty());
}

}  // namespace
}  // namespace bg
