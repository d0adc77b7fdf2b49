// The start menu: Start appears only once a game is loaded behind it; the role picture and the gold
// follow their events; Start and the role button lead on.
#include "ui/DlgStartMenu.h"

#include <gtest/gtest.h>

#include "GameDialogFixture.h"
#include "core/MessageHelper.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Renderer.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgLanGame.h"
#include "ui/DlgRoleSelect.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

// Runs the start menu against the state it shows: mode and map in GlobalData, gold and role in
// UserDataMgr, and whether Game has something loaded. A loaded game or a map changed behind the
// menu is picked up by the next frame, so tests step one before they look at the Start button or
// the map plate. Gold and role picture follow their events without a frame. The remaining tests
// press the menu's buttons and check which dialog is open afterwards and which mode is set.
class DlgStartMenuTest : public test::GameDialogFixture {
protected:
    DlgStartMenu* Open() {
        DlgStartMenu* menu = UIManager::Instance().OpenDialog<DlgStartMenu>();
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // Handing the map's extra info straight to Game is enough for the menu to take a game as
    // loaded, so no host or connection is needed.
    static void LoadGame() {
        MsgMapExtraInfo info;
        info.mapTime = 120;
        Game::Instance()->OnMapExtraInfo(info);
    }
};

TEST_F(DlgStartMenuTest, StartAppearsOnlyOnceAGameIsLoaded) {
    DlgStartMenu* menu = Open();
    // Several frames without a game show that the button really stays hidden and is not merely
    // late.
    world.StepFrames(5);
    EXPECT_FALSE(Shown(menu, "BtnStart"));
    LoadGame();
    world.StepFrames(1);
    EXPECT_TRUE(Shown(menu, "BtnStart"));

    // Shown again over a game still loaded, it waits for the next frame's check.
    UIManager::Instance().ShowDialog<DlgStartMenu>(false);
    UIManager::Instance().ShowDialog<DlgStartMenu>(true);
    // Checked before a frame is stepped: showing the menu hides Start again, even though the game
    // behind it is still loaded.
    EXPECT_FALSE(Shown(menu, "BtnStart"));
    world.StepFrames(1);
    EXPECT_TRUE(Shown(menu, "BtnStart"));
}

TEST_F(DlgStartMenuTest, NamesTheModeAndMapThatStartWillPlay) {
    DlgStartMenu* menu = Open();
    world.StepFrames(1);
    EXPECT_FALSE(Shown(menu, "MapPlate")) << "nothing loaded yet";
    GlobalData::gameMode = GAME_MODE::STAGE;
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = 4;
    LoadGame();
    world.StepFrames(1);
    EXPECT_TRUE(Shown(menu, "MapPlate"));
    EXPECT_EQ(TextOf(menu, "MapPlate/Text"), "Campaign · Stage 4");

    // Another map chosen behind the open menu.
    GlobalData::gameMode = GAME_MODE::ENDLESS;
    GlobalData::lastLoadIsStage = false;
    GlobalData::lastLoadCustomMap = "castle";
    world.StepFrames(1);
    // lastLoadStage still holds 4 here; with lastLoadIsStage false the plate has to ignore it and
    // name the custom map.
    EXPECT_EQ(TextOf(menu, "MapPlate/Text"), "Endless · castle");
}

TEST_F(DlgStartMenuTest, ShowsTheGoldAndTheLastRoleAndFollowsTheirChanges) {
    UserDataMgr::Instance().setGoldAmount(250);
    DlgStartMenu* menu = Open();
    EXPECT_EQ(TextOf(menu, "Gold"), "250");
    const Image* role = Widget<Image>(menu, "RoleImage");
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->sprite(), RoleSprite::Instance().GetRoleSprite(ROLE_TYPE::Bomber_Normal));

    // Setting the amount is enough to update the label, with no frame and no broadcast by the
    // test.
    UserDataMgr::Instance().setGoldAmount(900);
    EXPECT_EQ(TextOf(menu, "Gold"), "900");
    UserDataMgr::Instance().setLastUserRole(ROLE_TYPE::Bomber_Throw1);
    // Unlike the gold, the role picture is refreshed by this event, so storing a new role has to
    // be followed by the broadcast.
    MessageHelper::Broadcast(MessageName::UPDATE_SELECT_ROLE);
    // Without this check two null pictures would compare equal and the test would pass.
    ASSERT_NE(role->sprite(), nullptr);
    EXPECT_EQ(role->sprite(), RoleSprite::Instance().GetRoleSprite(ROLE_TYPE::Bomber_Throw1));
}

TEST_F(DlgStartMenuTest, TheModeChoiceSetsTheModeOverTheMapAndIsRememberedAcrossRuns) {
    GlobalData::lastLoadIsStage = true;
    GlobalData::lastLoadStage = 2;
    LoadGame();
    DlgStartMenu* menu = Open();
    world.StepFrames(1);
    ASSERT_TRUE(Widget<Toggle>(menu, "ModeStage") && Widget<Toggle>(menu, "ModeEndless"));
    EXPECT_TRUE(Widget<Toggle>(menu, "ModeStage")->isOn()) << "a first run plays the stages";
    EXPECT_FALSE(Widget<Toggle>(menu, "ModeEndless")->isOn());

    ClickOn(menu, "ModeEndless");
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::ENDLESS);
    EXPECT_FALSE(Widget<Toggle>(menu, "ModeStage")->isOn());
    // Only the mode part of the text changes; stage 2 stays as the map to be played.
    EXPECT_EQ(TextOf(menu, "MapPlate/Text"), "Endless · Stage 2");

    // The next run (a fresh process starts in STAGE) opens the menu on the stored choice.
    Prefs::Load(world.dataDir());
    // With the preferences loaded again and the mode set back, ENDLESS can only return from what
    // was stored.
    GlobalData::gameMode = GAME_MODE::STAGE;
    UIManager::Instance().CloseDialog<DlgStartMenu>();
    menu = Open();
    world.StepFrames(1);
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::ENDLESS);
    EXPECT_TRUE(Widget<Toggle>(menu, "ModeEndless")->isOn());
    EXPECT_EQ(TextOf(menu, "MapPlate/Text"), "Endless · Stage 2");

    ClickOn(menu, "ModeStage");
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::STAGE);
    EXPECT_EQ(UserDataMgr::Instance().singlePlayerMode(), GAME_MODE::STAGE);
    EXPECT_EQ(TextOf(menu, "MapPlate/Text"), "Campaign · Stage 2");
}

TEST_F(DlgStartMenuTest, AMultiPlayerMenuLeavesTheModeAloneAndTheLanButtonOpensTheLanDialog) {
    // A stored choice that differs from VERSUS, so the menu would visibly overwrite the mode if it
    // applied the choice in multi-player too.
    UserDataMgr::Instance().setSinglePlayerMode(GAME_MODE::ENDLESS);
    GlobalData::isSinglePlayer = false;
    GlobalData::gameMode = GAME_MODE::VERSUS;
    DlgStartMenu* menu = Open();
    world.StepFrames(1);
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::VERSUS);
    EXPECT_FALSE(Shown(menu, "ModeChoice"));
    // The choice is hidden here, so there is no toggle to click; the direct call shows that
    // SelectMode itself leaves the mode alone.
    menu->SelectMode(GAME_MODE::STAGE);
    EXPECT_EQ(GlobalData::gameMode, GAME_MODE::VERSUS);

    ASSERT_NE(menu->lanButton(), nullptr);
    ASSERT_TRUE(menu->lanButton()->gameObject().activeSelf());
    // Set back to true first, so that the false expected after the click is the button's doing.
    GlobalData::isSinglePlayer = true;
    ClickOn(menu, "BtnLan");
    EXPECT_FALSE(GlobalData::isSinglePlayer);
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgLanGame>());
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgStartMenu>());
}

TEST_F(DlgStartMenuTest, StartClosesTheMenu) {
    LoadGame();
    DlgStartMenu* menu = Open();
    world.StepFrames(1);
    // The hold has to be in place before the click; otherwise its release after Start would prove
    // nothing.
    EXPECT_TRUE(Renderer::stageHeld()) << "the stage stands still behind the menu";
    ClickOn(menu, "BtnStart");
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgStartMenu>(), nullptr);
    EXPECT_FALSE(Renderer::stageHeld());
}

TEST_F(DlgStartMenuTest, TheRoleButtonOpensTheRoleSelection) {
    DlgStartMenu* menu = Open();
    world.StepFrames(1);
    ClickOn(menu, "BtnSelectRole");
    EXPECT_NE(UIManager::Instance().GetDialog<DlgRoleSelect>(), nullptr);
}

}  // namespace
}  // namespace bg
