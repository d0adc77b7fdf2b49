// The reset of a device scope: the process-wide values and the registries of every folder are back
// as a fresh process has them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/DeviceScope.h"
#include "engine/platform/Platform.h"
#include "map/MapDataMgr.h"
#include "net/CPlayerInfoMgr.h"
#include "net/ClientMessage.h"
#include "server/AttackMgr.h"
#include "server/GameServer.h"
#include "server/SPlayerInfoMgr.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// Proves that DeviceScope::Reset undoes a whole session in one process. A GlobalValues object
// copies the GlobalData statics at the moment it is built, so comparing a new one with the
// snapshot kept from process start shows whether they are back. The single test dirties the
// globals, both player registries, the blast cells and the map pointers, resets once, and reads
// everything again. A global added to GlobalData has to be added here too, or the comparison
// passes over it.
struct GlobalValues {
    std::string heroId = GlobalData::HeroId;
    GAME_MODE gameMode = GlobalData::gameMode;
    bool isSinglePlayer = GlobalData::isSinglePlayer;
    bool isSelectStage = GlobalData::isSelectStage;
    int selectStage = GlobalData::selectStage;
    std::string selectCustomMap = GlobalData::selectCustomMap;
    bool lastLoadIsStage = GlobalData::lastLoadIsStage;
    int lastLoadStage = GlobalData::lastLoadStage;
    std::string lastLoadCustomMap = GlobalData::lastLoadCustomMap;
    bool isWin = GlobalData::isWin;
    int notWatchADTimes = GlobalData::notWatchADTimes;
    int normalGold = GlobalData::normalGold;
    int rewardGold = GlobalData::rewardGold;
    // Reduces two pointers to one flag, so the comparison asks whether either root exists and not
    // where it lies in memory.
    bool hasParents = GlobalData::BombParent || GlobalData::explodeEffectRoot;
    friend bool operator==(const GlobalValues&, const GlobalValues&) = default;
};

// Taken before any test runs, as the process started.
const GlobalValues kAtStart;

TEST(DeviceReset, GlobalValuesAndRegistriesAreAsInAFreshProcess) {
    const test::TempDir dataDir;
    Platform::Init({dataDir.path(), BLASTGRID_DEFAULT_ASSETS, "en"});
    GlobalData::HeroId = "hero";
    GlobalData::gameMode = GAME_MODE::VERSUS;
    GlobalData::isSinglePlayer = false;
    GlobalData::isSelectStage = false;
    GlobalData::selectStage = 9;
    GlobalData::selectCustomMap = "mine";
    GlobalData::lastLoadIsStage = false;
    GlobalData::lastLoadStage = 9;
    GlobalData::lastLoadCustomMap = "mine";
    GlobalData::isWin = true;
    GlobalData::notWatchADTimes = 2;
    GlobalData::normalGold = 50;
    GlobalData::rewardGold = 150;
    SPlayerInfoMgr::Instance().AddPlayerInfo({"hero", 1, "host"});
    CPlayerInfoMgr::Instance().AddPlayerInfo({"hero", "host"});
    AttackMgr::AddExplodePos({1, 1}, TEAM::TEAM1, "hero", DIR::NONE);
    GameServer::curtMapData = std::make_shared<MapData>();
    // Holding this pointer across the reset keeps the old map allocated, so a freshly read one
    // cannot land on the same address and the pointer comparison at the end means something.
    const std::shared_ptr<MapData> stage = MapDataMgr::Instance().GetStageMapData(1);
    ASSERT_TRUE(stage);
    // Without this check the test could pass on values that had never left their starting state.
    ASSERT_NE(GlobalValues{}, kAtStart);

    DeviceScope::Reset();
    EXPECT_EQ(GlobalValues{}, kAtStart);
    EXPECT_EQ(SPlayerInfoMgr::Instance().GetPlayerAmount(), 0);
    EXPECT_TRUE(CPlayerInfoMgr::Instance().AllPlayerInfo().empty());
    std::string attacker;
    EXPECT_FALSE(AttackMgr::IsExplodePos({1, 1}, attacker));
    EXPECT_EQ(GameServer::curtMapData, nullptr);
    EXPECT_EQ(ClientMessage::myClient, nullptr);
    EXPECT_NE(MapDataMgr::Instance().GetStageMapData(1), stage) << "the stage is read afresh";
}

}  // namespace
}  // namespace bg
