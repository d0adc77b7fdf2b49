// The whole game from a first start, drawn offscreen at 1280 x 720 and driven by the same input
// scripts as the program's end-to-end runs, one frame of 1/60 s at a time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NetTestSupport.h"
#include "OffscreenDisplay.h"
#include "TestWorld.h"
#include "UiInput.h"
#include "engine/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/DlgJoystick.h"
#include "input/DlgShortcutKey.h"
#include "map/MapDataMgr.h"
#include "net/NetworkMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgGameOver.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgMenu.h"
#include "ui/DlgOfflineReward.h"
#include "ui/DlgStartMenu.h"
#include "ui/DlgStatusBar.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GameMain.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/Role.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

class PlayThrough : public ::testing::Test {
protected:
    static constexpr int kMaxFrames = 60 * 60;

    // A player's saves from an earlier run, copied into this run's data folder.
    void UseSavedData(const std::string& folder) {
        std::filesystem::copy(
            folder, world.dataDir(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Prefs::Load(world.dataDir());
    }

    // The game's scene, its host on a loopback port of this test's own.
    void Launch() {
        NetworkMgr::Instance().server().SetListenAddress("127.0.0.1");
        NetworkMgr::Instance().setServerPort(test::FreePorts(30000 + static_cast<int>(getpid() % 20000)));
        GameMain::CreateScene();
    }

    // Frames with the script's events until it quits; false when it never does.
    bool Play(const std::string& scriptName) {
        std::optional<InputScript> script = InputScript::Load(BLASTGRID_TEST_DATA "/input/" + scriptName);
        if (!script) return false;
        const auto hook = world.engine().AddFrameHook(FramePhase::Input, [&script] {
            Input::BeginFrame();
            script->FeedUntil(Time::unscaledTime());
        });
        for (int frame = 0; frame < kMaxFrames && !Platform::IsQuitRequested(); ++frame) {
            world.StepFrames(1);
            if (Role* hero = RoleMgr::Instance().GetHero())
                heroTrack.emplace_back(Time::unscaledTime(), hero->transform().position());
        }
        world.engine().RemoveFrameHook(hook);
        return Platform::IsQuitRequested();
    }

    // A click in the middle of a dialog's widget, as the mouse gives it. Layout groups place their
    // children when drawn, so the picture is drawn first.
    void Click(DlgBase& dlg, const std::string& path) {
        ASSERT_TRUE(display.Capture());
        Transform* widget = dlg.GetTransformByInfo(path);
        ASSERT_TRUE(widget) << path;
        auto* rt = widget->gameObject().GetComponent<RectTransform>();
        ASSERT_TRUE(rt) << path;
        const Rect r = rt->rect();
        const Vector2 at = rt->localToScreen().Apply({r.x + r.width / 2, r.y + r.height / 2});
        for (InputEvent::Type type :
             {InputEvent::Type::MouseMove, InputEvent::Type::MouseDown, InputEvent::Type::MouseUp}) {
            Input::BeginFrame();
            InputEvent e;
            e.type = type;
            e.position = at;
            Input::Feed(e);
            world.StepFrames(1);
        }
        world.StepFrames(2);
    }

    // The game on its start-up stage with the offline reward closed, the match started.
    void LaunchAndStart() {
        Launch();
        world.StepFrames(10);
        UIManager::Instance().CloseDialog<DlgOfflineReward>();
        ASSERT_TRUE(Game::Instance()->isGameLoaded());
        Game::Instance()->StartGame();
        world.StepFrames(3);
    }

    // Every enemy gone at once: the host calls it a win, and the game-over dialog follows.
    DlgGameOver* WinStage() {
        for (Role* role : RoleMgr::Instance().AllRole())
            if (!role->isPlayer()) RoleMgr::Instance().DelRole(role->guid());
        world.Step(5);
        return UIManager::Instance().GetDialog<DlgGameOver>();
    }

    void TakeGoldAndPress(DlgGameOver& over, const std::string& button) {
        Click(over, "BtnGetCoin");
        Click(over, button);
        world.Step(1);
    }

    // How many pixels of a band across the picture are close to `color`.
    int CountNear(int y0, int y1, Color32 color, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; y += 4)
            for (int x = 0; x < display.width(); x += 4) {
                const Color32 p = display.Pixel(x, y);
                n += std::abs(p.r - color.r) + std::abs(p.g - color.g) + std::abs(p.b - color.b) < tolerance;
            }
        return n;
    }

    // Where the hero stood at the script's time t (the last frame at or before it).
    Vector3 HeroAt(double t) const {
        Vector3 at{-1, -1, -1};
        for (const auto& [time, pos] : heroTrack)
            if (time <= t) at = pos;
        return at;
    }

    test::TestWorld world;
    test::OffscreenDisplay display{1280, 720};
    std::vector<std::pair<double, Vector3>> heroTrack;
};

TEST_F(PlayThrough, StartMenuStartThenWalkAndBombOnStageOne) {
    ASSERT_TRUE(display.ok());
    Launch();
    ASSERT_TRUE(Play("play-stage1.txt"));

    UIManager& ui = UIManager::Instance();
    Game* game = Game::Instance();
    EXPECT_FALSE(ui.GetDialog<DlgOfflineReward>());
    EXPECT_FALSE(ui.GetDialog<DlgStartMenu>());
    EXPECT_TRUE(ui.GetDialog<DlgStatusBar>());
    EXPECT_TRUE(ui.GetDialog<DlgJoystick>());
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_EQ(GlobalData::lastLoadStage, 1);
    EXPECT_EQ(game->GetLife(), 3);
    EXPECT_LT(game->GetLeftTime(), 120);
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), 600) << "the first-start gold was taken";
    EXPECT_EQ(UserDataMgr::Instance().currentStage(), 1);

    ASSERT_TRUE(RoleMgr::Instance().GetHero());
    // Keyboard, game controller and mouse as touch each moved the hero (world +z is up the map).
    EXPECT_GT(HeroAt(3.45).x, HeroAt(2.95).x + 0.5f) << "D walks right";
    EXPECT_LT(HeroAt(5.05).z, HeroAt(4.15).z - 0.5f) << "S walks down";
    EXPECT_GT(HeroAt(5.65).z, HeroAt(5.25).z + 0.3f) << "the d-pad walks up";
    EXPECT_LT(HeroAt(6.35).z, HeroAt(5.85).z - 0.3f) << "a drag down on the joystick side walks down";
    int bombs = 0;
    for (Role* role : RoleMgr::Instance().AllRole())
        bombs += role->roleType() == ROLE_TYPE::Bomb;
    EXPECT_EQ(bombs, 1);

    ASSERT_TRUE(display.Capture());
    // The status bar's dark strip runs along the top, the meadow shows below it.
    EXPECT_GT(CountNear(680, 700, Color32{36, 49, 75, 255}), 100);
    int green = 0;
    for (int y = 100; y < 600; y += 4)
        for (int x = 0; x < display.width(); x += 4) {
            const Color32 p = display.Pixel(x, y);
            green += p.g > p.r + 25 && p.g > p.b + 25;
        }
    EXPECT_GT(green, 200);
}

TEST_F(PlayThrough, AZigZagThroughThePillarLanesOfStageOneWithTurnsPressedEarlyOrLateNeverStalls) {
    ASSERT_TRUE(display.ok());
    LaunchAndStart();
    MapLayer* map = MapLayer::Instance();
    ASSERT_TRUE(map);
    // The route's block of the top-left corner opened up: its walls and the balloon inside it gone.
    for (float x = 0; x <= 9; ++x)
        for (float y = 9; y <= 18; ++y)
            if (map->HasWall({x, y})) map->DelMapItem({x, y}, MAP_ITEM::WALL);
    for (Role* role : RoleMgr::Instance().AllRole())
        if (!role->isPlayer() && role->posGrid().x <= 9 && role->posGrid().y >= 9)
            RoleMgr::Instance().DelRole(role->guid());
    ASSERT_TRUE(RoleMgr::Instance().GetHero());
    ASSERT_EQ(RoleMgr::Instance().GetHero()->posGrid(), Vector2(0, 18));

    ASSERT_TRUE(Play("zigzag-stage1.txt"));
    Role* hero = RoleMgr::Instance().GetHero();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->posGrid(), Vector2(8, 10));
    EXPECT_EQ(Game::Instance()->GetLife(), 3);
    // From the first step to the last key, the hero walks a good part of what its speed gives in
    // every tenth of a second (a turn pressed late walks back to the crossing).
    for (double t = 1.1; t + 0.1 <= 7.6; t += 0.05) {
        float walked = 0;
        for (size_t i = 1; i < heroTrack.size(); ++i)
            if (heroTrack[i - 1].first >= t && heroTrack[i].first <= t + 0.1)
                walked += (heroTrack[i].second - heroTrack[i - 1].second).magnitude();
        EXPECT_GT(walked, 0.15f) << "stalled at " << t << " s near " << HeroAt(t).x << "," << HeroAt(t).z;
    }
}

TEST_F(PlayThrough, EscapeClosesTheTopDialogAndAsksToQuitOnlyWhenNoneIsOpen) {
    Launch();
    world.StepFrames(10);
    UIManager& ui = UIManager::Instance();
    const auto escape = [this] {
        for (InputEvent::Type type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
            Input::BeginFrame();
            Input::Feed(test::UiInput::Key(type, KeyCode::Escape));
            world.StepFrames(1);
        }
        world.Step(1);  // exit animations end
    };
    ASSERT_TRUE(ui.GetDialog<DlgOfflineReward>());
    escape();
    EXPECT_FALSE(ui.GetDialog<DlgOfflineReward>()) << "Escape closed the reward box";
    EXPECT_FALSE(ui.GetMultiDialog<DlgConfirm>("ExitConfirm")) << "and did not ask to quit";
    ASSERT_TRUE(ui.GetDialog<DlgStartMenu>());

    escape();
    EXPECT_TRUE(ui.GetMultiDialog<DlgConfirm>("ExitConfirm")) << "the start menu has no close: asks to quit";
    escape();
    EXPECT_FALSE(ui.GetMultiDialog<DlgConfirm>("ExitConfirm")) << "Escape answers no";
    EXPECT_FALSE(Platform::IsQuitRequested());

    ASSERT_TRUE(ui.OpenDialog<DlgMenu>());
    escape();
    EXPECT_FALSE(ui.GetDialog<DlgMenu>());
    EXPECT_FALSE(ui.GetMultiDialog<DlgConfirm>("ExitConfirm"));
}

TEST_F(PlayThrough, ThreeOwnBombsOnTheTinyMapEndInTheGameOverDialogAndContinue) {
    ASSERT_TRUE(display.ok());
    UseSavedData(BLASTGRID_TEST_DATA "/gameover-data");
    Launch();
    ASSERT_TRUE(Play("gameover-tiny.txt"));

    UIManager& ui = UIManager::Instance();
    Game* game = Game::Instance();
    EXPECT_FALSE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadCustomMap, "e2e-tiny");
    EXPECT_EQ(game->gameState(), GAME_STATE::GAME_OVER);
    EXPECT_EQ(game->GetLife(), 0);
    EXPECT_FALSE(GlobalData::isWin);
    DlgGameOver* over = ui.GetDialog<DlgGameOver>();
    ASSERT_TRUE(over);

    // Take the plain gold, then go on with three new lives.
    Click(*over, "BtnGetCoin");
    EXPECT_EQ(GlobalData::notWatchADTimes, 1);
    Click(*over, "BtnContinue");
    world.Step(1);
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_EQ(game->GetLife(), 3);
    EXPECT_FALSE(ui.GetDialog<DlgGameOver>());
}

TEST_F(PlayThrough, AWonStageGoesOnToTheNextOneAndIsRemembered) {
    ASSERT_TRUE(display.ok());
    Launch();
    world.StepFrames(10);
    Game* game = Game::Instance();
    ASSERT_TRUE(game->isGameLoaded());
    game->StartGame();
    world.StepFrames(3);
    ASSERT_EQ(game->gameState(), GAME_STATE::PLAYING);
    DlgGameOver* over = WinStage();
    ASSERT_EQ(game->gameState(), GAME_STATE::GAME_OVER);
    EXPECT_TRUE(GlobalData::isWin);
    ASSERT_TRUE(over);

    TakeGoldAndPress(*over, "BtnNextLevel");
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_EQ(GlobalData::lastLoadStage, 2);
    EXPECT_EQ(GlobalData::selectStage, 2);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameOver>());
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStatusBar>());
    EXPECT_TRUE(RoleMgr::Instance().GetHero());
    EXPECT_EQ(UserDataMgr::Instance().maxStageReached(), 2);
    EXPECT_EQ(Prefs::GetInt("KeyCurrentStage", 0), 2) << "stored, so a restart starts from stage 2";
}

// What the shortcut bar shows for one kind: "+" for none, else the count; "?" when it shows both
// or neither.
std::string ShortcutShows(DlgShortcutKey& bar, const std::string& item) {
    Transform* add = bar.GetTransformByInfo("Items/" + item + "/Add");
    Transform* num = bar.GetTransformByInfo("Items/" + item + "/Num");
    if (!add || !num) return "no widget " + item;
    const bool addShown = add->gameObject().activeInHierarchy(),
               numShown = num->gameObject().activeInHierarchy();
    if (addShown == numShown) return "?";
    return addShown ? "+" : num->gameObject().GetComponent<Text>()->text();
}

// The mouse alone, after stage 1 was won: the map list from the start menu, stage 1 and then stage 2
// chosen, each loaded behind the list with its preview drawn, and stage 2 started from the list.
TEST_F(PlayThrough, TheMapListPicksStageTwoAfterStageOneWasWonAndStartsIt) {
    ASSERT_TRUE(display.ok());
    UseSavedData(BLASTGRID_TEST_DATA "/stage1-won-data");
    Launch();
    ASSERT_TRUE(Play("pick-stage2.txt"));

    UIManager& ui = UIManager::Instance();
    Game* game = Game::Instance();
    EXPECT_FALSE(ui.GetDialog<DlgGameSelectMap>());
    EXPECT_FALSE(ui.GetDialog<DlgStartMenu>());
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_TRUE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadStage, 2);
    EXPECT_EQ(GlobalData::selectStage, 2);
    EXPECT_EQ(Prefs::GetInt("KeyCurrentStage", 0), 2);
    EXPECT_EQ(MapLayer::Instance()->GetMapSize(), MapDataMgr::Instance().GetStageMapData(2)->mapSize);
}

TEST_F(PlayThrough, TheShortcutBarCountsWhatTheHeroHoldsAfterPickUpsAndAcrossStages) {
    ASSERT_TRUE(display.ok());
    ASSERT_NO_FATAL_FAILURE(LaunchAndStart());
    UIManager& ui = UIManager::Instance();
    Game* game = Game::Instance();
    auto bar = [&ui] { return ui.GetDialog<DlgShortcutKey>(); };
    auto expectShows = [&](const char* when, const char* shoes, const char* bombs, const char* lens) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(bar());
        EXPECT_EQ(ShortcutShows(*bar(), "Shoe"), shoes);
        EXPECT_EQ(ShortcutShows(*bar(), "Bomb"), bombs);
        EXPECT_EQ(ShortcutShows(*bar(), "BombLen"), lens);
    };
    expectShows("at the start", "+", "+", "+");

    // Items the hero walks onto, one after the other.
    for (MAP_ITEM item : {MAP_ITEM::ITEM_BOMB, MAP_ITEM::ITEM_BOMB, MAP_ITEM::ITEM_BOMB_LEN}) {
        Role* hero = RoleMgr::Instance().GetHero();
        ASSERT_TRUE(hero);
        MapLayer::Instance()->CreateMapItem(hero->posGrid(), item);
        world.StepFrames(3);
    }
    ASSERT_EQ(RoleMgr::Instance().GetHero()->CountItem(MAP_ITEM::ITEM_BOMB), 2) << "the host gave them";
    expectShows("after picking up", "+", "2", "1");

    UserDataMgr::Instance().setGoldAmount(1000);
    Click(*bar(), "Items/Shoe");
    expectShows("after buying a shoe", "1", "2", "1");

    // Won: the next stage keeps the items, on a hero made anew.
    DlgGameOver* over = WinStage();
    ASSERT_EQ(game->gameState(), GAME_STATE::GAME_OVER);
    ASSERT_TRUE(over);
    TakeGoldAndPress(*over, "BtnNextLevel");
    ASSERT_EQ(GlobalData::lastLoadStage, 2);
    ASSERT_EQ(game->gameState(), GAME_STATE::PLAYING);
    expectShows("on the next stage", "1", "2", "1");

    // Replay starts without them. No skipped video counts, so no interstitial covers the dialog.
    GlobalData::notWatchADTimes = 0;
    over = WinStage();
    ASSERT_TRUE(over);
    TakeGoldAndPress(*over, "BtnReplay");
    ASSERT_EQ(game->gameState(), GAME_STATE::PLAYING);
    expectShows("after a replay", "+", "+", "+");
}

TEST_F(PlayThrough, ThePauseMenuLeadsBackToTheStartMenuOverTheSameStage) {
    ASSERT_TRUE(display.ok());
    ASSERT_NO_FATAL_FAILURE(LaunchAndStart());
    UIManager& ui = UIManager::Instance();
    Game* game = Game::Instance();
    DlgStatusBar* bar = ui.GetDialog<DlgStatusBar>();
    ASSERT_TRUE(bar);

    Click(*bar, "BtnMenu");
    EXPECT_EQ(Time::timeScale(), 0) << "the menu pauses the match";
    DlgMenu* menu = ui.GetDialog<DlgMenu>();
    ASSERT_TRUE(menu);
    menu->OnBnMainMenu();
    world.StepFrames(5);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(game->gameState(), GAME_STATE::NONE);
    EXPECT_TRUE(game->isGameLoaded()) << "the same stage again behind the menu";
    EXPECT_EQ(GlobalData::lastLoadStage, 1);
    DlgStartMenu* start = ui.GetDialog<DlgStartMenu>();
    ASSERT_TRUE(start);
    EXPECT_FALSE(ui.GetDialog<DlgStatusBar>());

    Click(*start, "BtnStart");
    world.StepFrames(3);
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_TRUE(RoleMgr::Instance().GetHero());
}

// A campaign of three stages: the last one won ends it, and a request beyond it (as a build with
// more stages would make) is refused by the host without a match on an empty world.
TEST_F(PlayThrough, TheLastStageWonEndsTheCampaignAndAStageBeyondItIsRefused) {
    ASSERT_TRUE(display.ok());
    test::CampaignAssets campaign{3};
    UserDataMgr::Instance().SetCurrentStage(true, 3, "");
    Launch();
    world.StepFrames(10);
    UIManager& ui = UIManager::Instance();
    Game* game = Game::Instance();
    ui.CloseDialog<DlgOfflineReward>();
    ASSERT_TRUE(game->isGameLoaded());
    ASSERT_EQ(GlobalData::lastLoadStage, 3);
    game->StartGame();
    world.StepFrames(3);
    DlgGameOver* over = WinStage();
    ASSERT_TRUE(over);
    EXPECT_EQ(over->GetTransformByInfo("Title")->gameObject().GetComponent<Text>()->text(),
              "Campaign complete!");
    Click(*over, "BtnGetCoin");
    EXPECT_FALSE(over->GetTransformByInfo("BtnNextLevel")->gameObject().activeInHierarchy());
    EXPECT_TRUE(over->GetTransformByInfo("BtnReplay")->gameObject().activeInHierarchy());
    game->PlayNextLevel();
    world.StepFrames(3);
    EXPECT_EQ(game->gameState(), GAME_STATE::GAME_OVER) << "nothing follows the last stage";

    test::LogCapture log;
    game->ReplayGame();  // leaves the game over the way the next stage would
    world.StepFrames(3);
    game->StartGame(GAME_MODE::STAGE, true, 4, "");
    world.StepFrames(5);
    EXPECT_TRUE(log.Contains(LogType::Error, "map MapData_4 did not load"));
    EXPECT_NE(game->gameState(), GAME_STATE::PLAYING);
    EXPECT_FALSE(ui.GetDialog<DlgStatusBar>());
    DlgConfirm* tip = ui.GetMultiDialog<DlgConfirm>("MapLoadFailed");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->GetTransformByInfo("Message")->gameObject().GetComponent<Text>()->text(),
              "Stage 4 cannot be loaded. Back to the last map that could.");
    ASSERT_TRUE(ui.GetDialog<DlgStartMenu>());
    EXPECT_TRUE(game->isGameLoaded());
    EXPECT_EQ(GlobalData::lastLoadStage, 3);
    EXPECT_EQ(GlobalData::selectStage, 3);
    EXPECT_EQ(UserDataMgr::Instance().maxStageReached(), 3);
    EXPECT_EQ(Prefs::GetInt("KeyCurrentStage", 0), 3);

    tip->CloseDialog();
    game->StartGame();
    world.StepFrames(3);
    EXPECT_EQ(game->gameState(), GAME_STATE::PLAYING) << "the last stage again";
    EXPECT_TRUE(RoleMgr::Instance().GetHero());
}

}  // namespace
}  // namespace bg
