// The main component: the start-up sequence behind the start menu, which map is loaded behind it,
// the reward gold and the quit question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../server/ServerWorld.h"
#include "NetTestSupport.h"
#include "TestWorld.h"
#include "UiInput.h"
#include "ads/ADManager.h"
#include "core/AppConst.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "map/MapDataMgr.h"
#include "net/MsgDefine.h"
#include "progress/CommonFunction.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgOfflineReward.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GameMain.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

// The whole scene as the program makes it, its host on a loopback port of this test's own.
class GameMainScene : public ::testing::Test {
protected:
    GameMainScene() {
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        // The process id moves the starting port within 35000 to 54999, so test processes running
        // side by side tend to begin at different ports. Address and port must be set before
        // CreateScene, because the start-up that brings up the host runs from there.
        NetworkMgr::Instance().setServerPort(test::FreePorts(35000 + static_cast<int>(getpid() % 20000)));
        main = GameMain::CreateScene();
        // Ten frames let the start-up sequence finish, so that the tests can look at its result
        // straight away.
        world.StepFrames(10);
    }

    // Declared first because input keeps a reference to it and the constructor body builds the
    // scene in it. Members are destroyed in reverse order, so the world also outlives input.
    test::TestWorld world;
    test::UiInput input{world};
    GameMain* main = nullptr;
};

// No earlier start times are written here, so the start-up takes the first-start path: 600 gold on
// offer and, with no stage saved, stage 1 behind the menu.
TEST_F(GameMainScene, StartsTheHostLoadsTheLastStageAndOffersTheFirstStartGold) {
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_FALSE(GlobalData::HeroId.empty());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStartMenu>());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgOfflineReward>());
    EXPECT_EQ(GlobalData::normalGold, 600);
    EXPECT_TRUE(Game::Instance()->isGameLoaded());
    EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::NONE) << "loaded behind the menu, not started";
    EXPECT_TRUE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadStage, 1);
    EXPECT_TRUE(RoleMgr::Instance().GetHero());
}

TEST_F(GameMainScene, EscapeAsksAndOnlyOkQuits) {
    // Over the first-start reward box Escape would close that box; over the start menu it asks.
    UIManager::Instance().CloseDialog<DlgOfflineReward>();
    world.StepFrames(1);
    input.KeyPress(KeyCode::Escape);
    // The question is a multi dialog, found by its key "ExitConfirm" rather than by its type
    // alone.
    auto* box = UIManager::Instance().GetMultiDialog<DlgConfirm>("ExitConfirm");
    ASSERT_TRUE(box);
    box->OnBnCancel();
    world.StepFrames(1);
    EXPECT_FALSE(Platform::IsQuitRequested());

    input.KeyPress(KeyCode::Escape);
    // Looked up afresh, because the pointer from the first round belongs to the box that was
    // cancelled.
    box = UIManager::Instance().GetMultiDialog<DlgConfirm>("ExitConfirm");
    ASSERT_TRUE(box);
    box->OnBnOK();
    // No frame is stepped in between: OK has to raise the quit request within the call itself.
    EXPECT_TRUE(Platform::IsQuitRequested());
}

TEST_F(GameMainScene, AGrantedVideoPaysItsGoldAndAClosedOneThePlainGold) {
    UserDataMgr& user = UserDataMgr::Instance();
    // Starting from zero makes the later totals equal to what was paid: 300 for the granted video,
    // then 300 + 100 = 400 after the one that was just closed.
    user.setGoldAmount(0);
    GlobalData::normalGold = 100;
    GlobalData::rewardGold = 300;
    ADManager* ads = ADManager::Instance();
    // The grant is reported before the close, as for a video watched to its end. The close alone
    // would lead to the plain gold, so the earlier grant must decide which amount is paid, and
    // both amounts must be zero afterwards.
    ads->cbGainRewardItem.Invoke();
    ads->cbRewardVideoClose.Invoke();
    world.StepFrames(3);
    EXPECT_EQ(user.goldAmount(), 300) << "the plain gold is not paid on top";
    EXPECT_EQ(GlobalData::normalGold, 0);
    EXPECT_EQ(GlobalData::rewardGold, 0);

    GlobalData::normalGold = 100;
    // Both amounts are filled again, so paying the wrong one would show: 600 with the reward gold,
    // 700 with both, instead of 400.
    GlobalData::rewardGold = 300;
    ads->cbRewardVideoClose.Invoke();
    world.StepFrames(1);
    EXPECT_EQ(user.goldAmount(), 300) << "two frames after the close";
    world.StepFrames(2);
    EXPECT_EQ(user.goldAmount(), 400);
    EXPECT_EQ(GlobalData::normalGold, 0);
}

// The scene started over a data folder of the test's choosing.
class GameMainStartUp : public ::testing::Test {
protected:
    // Starts the scene over dataDir. The platform has to be initialised with that folder before
    // CreateScene, since the start-up reads and writes its saves there. The language is fixed to
    // English because a test compares the text of the failure box word for word.
    void Launch(const std::string& dataDir) {
        PlatformOptions options;
        options.dataDir = dataDir;
        options.assetsDir = BLASTGRID_DEFAULT_ASSETS;
        options.language = "en";
        Platform::Init(options);
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        NetworkMgr::Instance().setServerPort(test::FreePorts(36000 + static_cast<int>(getpid() % 20000)));
        GameMain::CreateScene();
        world.StepFrames(10);
    }
    // Returns null while no such box is open, which is what the tests check when saving works or
    // the failure was already reported.
    static DlgConfirm* SaveFailedBox() {
        return UIManager::Instance().GetMultiDialog<DlgConfirm>("SaveFailed");
    }

    test::TestWorld world;
};

TEST_F(GameMainStartUp, NoOfflineGoldNoOfflineDialog) {
    // The last start was this very minute.
    Prefs::SetString(CommonFunction::FirstTimeRun, "2026-01-01 08:00");
    // A first run in the past rules out the first-start gold, and a last run of now leaves no time
    // away to be paid for. Both must be saved before Launch, which initialises the platform over
    // this same folder.
    Prefs::SetString(CommonFunction::LastTimeRun, CommonFunction::FormatDateTime(Time::unixMillis()));
    Prefs::Save();
    Launch(world.dataDir());
    EXPECT_EQ(GlobalData::normalGold, 0);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgOfflineReward>());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStartMenu>());
    EXPECT_FALSE(SaveFailedBox()) << "saving works here";
}

TEST_F(GameMainStartUp, AnUnwritableDataFolderIsSaidOnScreenOnce) {
    // A folder that runs through a file can be neither made nor written, whoever runs the test.
    const std::string blocker = world.dataDir() + "/blocker";
    // The unnamed stream closes at the end of the statement, so the file is in place before Launch
    // tries to use the path below it. That failure is the "Not a directory" in the expected
    // message.
    std::ofstream(blocker) << "a file, not a folder";
    const std::string dataDir = blocker + "/data";
    Launch(dataDir);
    DlgConfirm* box = SaveFailedBox();
    ASSERT_TRUE(box) << "the start-up saves failed";
    const Transform* message = box->GetTransformByInfo("Message");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->gameObject().GetComponent<Text>()->text(),
              "Progress and gold will not be kept: the data folder " + dataDir +
                  " cannot be written (Not a directory).");
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStartMenu>()) << "the game goes on";

    box->OnBnOK();
    // Lets the confirmed box go, so that a box found further down could only be a new one.
    world.StepFrames(2);
    UserDataMgr::Instance().setGoldAmount(50);  // fails to save again
    world.StepFrames(2);
    EXPECT_FALSE(SaveFailedBox()) << "said once";
}

struct BackgroundCase {
    const char* name;
    std::vector<int> startedStages;  // stages started in earlier runs, in order
    bool customMapChosen;
    bool customMapExists;
    // Matters only together with customMapExists, as the file is written in that branch.
    bool customMapBroken;
    bool expectStage;
    // Checked for custom maps too: the stage number is sent along even when the custom map is the
    // one loaded.
    int expectStageNumber;
};

class BackgroundGame : public ::testing::TestWithParam<BackgroundCase> {
protected:
    // HeroId is global state, so the destructor clears it again to keep it from leaking into later
    // tests of the same process.
    BackgroundGame() { GlobalData::HeroId = "hero"; }
    ~BackgroundGame() override { GlobalData::HeroId.clear(); }
    test::ServerWorld w;
    test::CampaignAssets campaign{AppConst::MAX_STAGE};
};

TEST_P(BackgroundGame, IsTheLastStageReachedOrTheChosenCustomMap) {
    const BackgroundCase& c = GetParam();
    UserDataMgr& user = UserDataMgr::Instance();
    for (int stage : c.startedStages)
        user.SetCurrentStage(true, stage, "");
    // Choosing the custom map hands the current stage back unchanged, so that a map that cannot be
    // used still has a stage to fall back to, 4 in these cases.
    if (c.customMapChosen) user.SetCurrentStage(false, user.currentStage(), "castle");
    if (c.customMapExists) {
        std::filesystem::create_directories(MapDataMgr::Instance().customMapFolder());
        std::ofstream(MapDataMgr::Instance().customMapFolder() + "castle.txt")
            << (c.customMapBroken ? std::string("{\"mapSize\":") : MapData().ToJson());
    }
    user.setLastUserRole(ROLE_TYPE::Bomber_Normal2);
    // Capturing has to begin before LoadGame sends anything. The references are read after the
    // frames, when the messages have arrived.
    const auto& loads = w.inbox.Capture<MsgStartGame>(MsgDefine::LoadGame);
    const auto& teams = w.inbox.Capture<MsgTeamInfo>(MsgDefine::UpdateTeamInfo);
    Game::Instance();

    GameMain::LoadGame();
    w.world.StepFrames(3);

    ASSERT_EQ(teams.size(), 1u);
    EXPECT_EQ(teams[0].guid, "hero");
    EXPECT_EQ(teams[0].team, TEAM::TEAM1);
    EXPECT_EQ(teams[0].roleType, ROLE_TYPE::Bomber_Normal2);
    EXPECT_EQ(teams[0].color, COLOR_TYPE::COLOR_1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].gameMode, GAME_MODE::STAGE);
    // bStageMap tells what is loaded, not customMap: a missing or broken "castle" falls back to
    // the stage, yet its name is still sent.
    EXPECT_EQ(loads[0].bStageMap, c.expectStage);
    EXPECT_EQ(GlobalData::isSelectStage, c.expectStage);
    EXPECT_EQ(loads[0].nStage, c.expectStageNumber);
    EXPECT_EQ(GlobalData::selectStage, c.expectStageNumber);
    EXPECT_EQ(loads[0].customMap, c.customMapChosen ? "castle" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Saves, BackgroundGame,
    ::testing::Values(BackgroundCase{"FirstStart", {}, false, false, false, true, 1},
                      BackgroundCase{"HighestReachedWins", {8, 3}, false, false, false, true, 8},
                      BackgroundCase{"Stage34", {34}, false, false, false, true, 34},
                      BackgroundCase{"AllReachedKeepsTheCurrent", {35, 12}, false, false, false, true, 12},
                      BackgroundCase{"CurrentClamped", {40}, false, false, false, true, 35},
                      BackgroundCase{"CustomMap", {4}, true, true, false, false, 4},
                      BackgroundCase{"MissingCustomMap", {4}, true, false, false, true, 4},
                      BackgroundCase{"BrokenCustomMap", {4}, true, true, true, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bg
