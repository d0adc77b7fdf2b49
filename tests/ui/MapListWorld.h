#pragma once
// The whole game's scene under the dialog fixture: its host on a loopback port of the test's own,
// the start-up stage loaded behind the start menu, and custom map files written into its folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameDialogFixture.h"
#include "NetTestSupport.h"
#include "map/MapDataMgr.h"
#include "net/NetworkMgr.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgOfflineReward.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GameMain.h"

namespace bg::test {

// The five-by-three map of the end-to-end runs: one start, three stones, one balloon.
inline constexpr const char* kTinyMap = BLASTGRID_TEST_DATA "/gameover-data/CustomMap/e2e-tiny.txt";

class MapListWorld : public GameDialogFixture {
protected:
    void Launch() {
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        NetworkMgr::Instance().setServerPort(FreePorts(31000 + static_cast<int>(getpid() % 20000)));
        GameMain::CreateScene();
        world.StepFrames(10);
        UIManager::Instance().CloseDialog<DlgOfflineReward>();
        ASSERT_TRUE(Game::Instance()->isGameLoaded());
    }
    void WriteCustomMap(const std::string& name, const std::string& text) const {
        const std::string folder = MapDataMgr::Instance().customMapFolder();
        std::filesystem::create_directories(folder);
        std::ofstream(folder + name + ".txt") << text;
    }
    static std::string TinyMapText() {
        std::ifstream in(kTinyMap);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The list as a player opens it: from the start menu's button.
    DlgGameSelectMap* OpenList() {
        DlgStartMenu* menu = UIManager::Instance().OpenDialog<DlgStartMenu>();
        if (!menu) return nullptr;
        world.StepFrames(1);
        ClickOn(menu, "BtnSelectMap");
        world.StepFrames(1);
        return UIManager::Instance().GetDialog<DlgGameSelectMap>();
    }
    ~MapListWorld() override {
        NetworkMgr::Instance().StopClient();
        NetworkMgr::Instance().StopServer();
    }
};

}  // namespace bg::test
