// The game's map list over the real game: locked stages listed but refused, a choice loaded behind
// the list as a stage game (a custom map too) with the preview pointed at it, custom maps found in
// the folder when the tab is listed, broken ones marked and refused, and the multi-player choice
// handed back through onSelectFinish.
#include "ui/DlgGameSelectMap.h"

#include <gtest/gtest.h>

#include "MapListWorld.h"
#include "engine/render/Camera.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "world/CameraFollow.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"

namespace bg {
namespace {

// Runs the map list over a launched game and checks both what an entry shows and what the game
// does once it is chosen. In single player a choice is stored in GlobalData, loaded behind the
// list and shown by the preview camera. In multi-player it closes the list and fires
// onSelectFinish, while the game behind stays loaded. A refused map loads nothing, whether it is
// clicked or passed straight to OnSelectMap. The tests step frames between an action and the
// checks on its outcome.
class DlgGameSelectMapTest : public test::MapListWorld {
protected:
    void SetUp() override { Launch(); }
    // With no box open this gives an empty text, so a comparison fails with a readable result and
    // no null pointer is followed.
    static std::string OpenMessage() {
        DlgConfirm* box = UIManager::Instance().GetMultiDialog<DlgConfirm>("MapRefused");
        return box ? TextOf(box, "Message") : std::string();
    }
    // A missing entry also counts as not interactable. Tests that expect false must first assert
    // that the entry exists, or they would pass without it.
    static bool Interactable(ListItemCommon* item) { return item && item->toggle()->interactable(); }
};

TEST_F(DlgGameSelectMapTest, StagesAboveTheHighestReachedAreListedWithALockAndRefused) {
    // Stages 1 and 2 are now open, which makes 3 the lowest locked one.
    UserDataMgr::Instance().UnlockStage(2);
    DlgGameSelectMap* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isStageTab()) << "the loaded map is a stage";
    ASSERT_EQ(list->entries().size(), static_cast<size_t>(UserDataMgr::lastStage()));
    EXPECT_EQ(list->entries()[0]->text(), "1");
    EXPECT_TRUE(Interactable(list->FindEntry(2)));
    EXPECT_TRUE(list->FindEntry(1)->toggle()->isOn()) << "the loaded stage is marked";
    ListItemCommon* locked = list->FindEntry(3);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(Interactable(locked));
    EXPECT_TRUE(FindWidget(locked->gameObject(), "Lock")->activeSelf());

    ClickEntry(list, 3);
    world.StepFrames(3);
    // The message names the stage before the refused one: 3 - 1 = 2.
    EXPECT_EQ(OpenMessage(), "Win stage 2 to open this stage.");
    list->OnSelectMap(3);  // nor by any other way
    world.StepFrames(3);
    // Both the loaded stage and the selected one must stay at 1. A refusal that still stored the
    // selection would show in the second check.
    EXPECT_EQ(GlobalData::lastLoadStage, 1);
    EXPECT_EQ(GlobalData::selectStage, 1);
}

TEST_F(DlgGameSelectMapTest, AStageChosenLoadsBehindTheListThePreviewShowsItAndStartPlaysIt) {
    UserDataMgr::Instance().UnlockStage(2);
    DlgGameSelectMap* list = OpenList();
    ASSERT_NE(list, nullptr);
    // Held through a Ref because the camera is destroyed with the list: the last check asks
    // whether it is gone, which a raw pointer could not tell.
    Ref<Camera> camera(list->previewCamera());
    ASSERT_TRUE(camera);
    ASSERT_TRUE(list->previewTarget());
    // 960 by 540 is half the screen in each direction, so the preview has the same proportions.
    EXPECT_EQ(list->previewTarget()->width(), 960);
    EXPECT_EQ(list->previewTarget()->height(), 540);
    // One texture joins the two ends: the camera draws into it and the Preview image shows it.
    EXPECT_EQ(camera->targetTexture(), list->previewTarget());
    EXPECT_EQ(Widget<RawImage>(list, "Preview")->texture(), list->previewTarget());
    EXPECT_FLOAT_EQ(camera->depth(), -2);

    ClickEntry(list, 2);
    world.StepFrames(5);
    EXPECT_EQ(GlobalData::selectStage, 2);
    EXPECT_EQ(GlobalData::lastLoadStage, 2);
    ASSERT_TRUE(Game::Instance()->isGameLoaded());
    EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::NONE) << "loaded, not started";
    EXPECT_EQ(TextOf(list, "MapTitle"), "Campaign · Stage 2");
    const Vector3 centre = MapLayer::Instance()->GetMapCenterPos();
    EXPECT_EQ(camera->GetComponent<CameraFollow>()->targetPos(), centre);
    EXPECT_TRUE(camera->GetComponent<CameraFollow>()->flickerMove());
    // The whole map is in front of the camera, in view.
    for (const Vector3& corner : {Vector3(0, 0, 0), Vector3(2 * centre.x, 0, 2 * centre.z)}) {
        // The two points are opposite corners of a map that starts at the origin. A centre of
        // (2.5, 0, 1.5), for example, gives (0, 0, 0) and (5, 0, 3).
        const Vector3 at = camera->WorldToScreenPoint(corner);
        // Checked besides x and y, since a point behind the camera can also project into the
        // picture's range.
        EXPECT_GT(at.z, 0);
        EXPECT_GE(at.x, 0);
        EXPECT_LE(at.x, 960);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.y, 540);
    }

    ClickOn(list, "BtnStart");
    world.StepFrames(3);
    EXPECT_EQ(Game::Instance()->gameState(), GAME_STATE::PLAYING);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameSelectMap>());
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgStartMenu>());
    EXPECT_FALSE(camera) << "the preview camera went with the list";
}

TEST_F(DlgGameSelectMapTest, ACustomMapDroppedIntoTheFolderIsListedAndLoadsAsAStageGame) {
    DlgGameSelectMap* list = OpenList();
    ASSERT_NE(list, nullptr);
    ClickOn(list, "TabCustomMap");
    // Switching the tab alone changes this flag, before any map is chosen.
    EXPECT_FALSE(GlobalData::isSelectStage);
    EXPECT_TRUE(list->entries().empty());
    EXPECT_TRUE(Shown(list, "EmptyHint"));
    // The hint has to name the folder, so that the player knows where to put a map.
    EXPECT_NE(TextOf(list, "EmptyHint").find(MapDataMgr::Instance().customMapFolder()), std::string::npos);

    WriteCustomMap("castle", TinyMapText());
    // The file was written while the custom tab was already showing. Leaving the tab and coming
    // back makes the list read the folder again.
    ClickOn(list, "TabStage");
    ClickOn(list, "TabCustomMap");
    ASSERT_EQ(list->entries().size(), 1u);
    EXPECT_FALSE(Shown(list, "EmptyHint"));
    EXPECT_EQ(list->entries()[0]->text(), "castle");

    // This mode supplies the first half of the title checked below, "Endless · castle".
    GlobalData::gameMode = GAME_MODE::ENDLESS;
    ClickEntry(list, std::string("castle"));
    world.StepFrames(5);
    EXPECT_EQ(GlobalData::selectCustomMap, "castle");
    EXPECT_FALSE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadCustomMap, "castle");
    ASSERT_TRUE(Game::Instance()->isGameLoaded());
    // The map measures 5 by 3, so the preview must aim at half of that, (2.5, 0, 1.5).
    EXPECT_EQ(MapLayer::Instance()->GetMapSize(), Vector2(5, 3));
    EXPECT_EQ(TextOf(list, "MapTitle"), "Endless · castle");
    EXPECT_EQ(list->previewCamera()->GetComponent<CameraFollow>()->targetPos(), Vector3(2.5f, 0, 1.5f));

    // Opened again, the list shows the custom tab.
    ClickOn(list, "BtnBack");
    EXPECT_TRUE(UIManager::Instance().GetDialog<DlgStartMenu>());
    list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isStageTab());
    EXPECT_TRUE(list->FindEntry(std::string("castle"))->toggle()->isOn());
}

TEST_F(DlgGameSelectMapTest, ABrokenCustomMapIsMarkedAndRefusedWithItsReason) {
    // The reason is a fragment looked for in the message, not its whole text.
    struct Broken {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::string offMap = TinyMapText();
    // 27 is the length of the text being replaced. On a map 5 wide the columns run from 0 to 4, so
    // x = 9 lies outside. If the map text no longer held this fragment, find would return npos and
    // replace would throw.
    offMap.replace(offMap.find(R"("posGrid": {"x": 4, "y": 1})"), 27, R"("posGrid": {"x": 9, "y": 1})");
    // The second entry is the first 120 characters of a good map, cut off in the middle.
    const Broken broken[] = {
        {"empty", "", "missing, unreadable or empty"},
        {"halfsaved", TinyMapText().substr(0, 120), ""},
        {"offmap", offMap, "outside the map"},
    };
    for (const Broken& b : broken)
        WriteCustomMap(b.name, b.text);
    // A good map among the broken ones shows that they do not spoil the rest of the list. All four
    // are listed.
    WriteCustomMap("good", TinyMapText());

    DlgGameSelectMap* list = OpenList();
    ASSERT_NE(list, nullptr);
    ClickOn(list, "TabCustomMap");
    ASSERT_EQ(list->entries().size(), 4u);
    EXPECT_TRUE(Interactable(list->FindEntry(std::string("good"))));
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        ListItemCommon* item = list->FindEntry(std::string(b.name));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(Interactable(item));
        EXPECT_TRUE(item->isRefused());
        ClickEntry(list, std::string(b.name));
        world.StepFrames(2);
        const std::string message = OpenMessage();
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind(std::string("The map \"") + b.name + "\" cannot be played: ", 0), 0u)
            << message;
        EXPECT_NE(message.find(b.reason), std::string::npos) << message;
        // Goes past the disabled entry and calls the handler directly; the map must be refused
        // there as well.
        list->OnSelectMap(std::string(b.name));
        world.StepFrames(3);
        EXPECT_TRUE(GlobalData::lastLoadIsStage) << "nothing else loaded";
        // Closed so that the next round reads its own message and not the one left from this map.
        UIManager::Instance().CloseMultiDialog("MapRefused");
    }
}

TEST_F(DlgGameSelectMapTest, TheHostRefusesAMapThatFailsTheChecksEvenWhenAskedDirectly) {
    std::string offMap = TinyMapText();
    offMap.replace(offMap.find(R"("posGrid": {"x": 4, "y": 1})"), 27, R"("posGrid": {"x": 9, "y": 1})");
    WriteCustomMap("offmap", offMap);
    Game::Instance()->UnloadGame();
    // The list takes no part here. The request goes straight to the game, which has to check the
    // map itself.
    Game::Instance()->LoadGame(GAME_MODE::STAGE, false, 0, "offmap");
    world.StepFrames(5);
    ASSERT_TRUE(Game::Instance()->isGameLoaded()) << "back on the last map that loaded";
    EXPECT_TRUE(GlobalData::lastLoadIsStage);
    DlgConfirm* box = UIManager::Instance().GetMultiDialog<DlgConfirm>("MapLoadFailed");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(TextOf(box, "Message").find("\"offmap\""), std::string::npos);
}

TEST_F(DlgGameSelectMapTest, InMultiPlayerAChoiceClosesTheListAndIsHandedBack) {
    GlobalData::isSinglePlayer = false;
    auto* list = UIManager::Instance().OpenDialog<DlgGameSelectMap>();
    ASSERT_NE(list, nullptr);
    list->ShowStageTab(true);
    int finished = 0;
    const auto onFinish = Delegate<void()>::Lambda([&] { ++finished; });
    list->onSelectFinish += onFinish;
    world.StepFrames(1);
    list->OnSelectMap(2);  // locked: nothing happens
    EXPECT_EQ(finished, 0);
    ClickEntry(list, 1);
    world.StepFrames(2);
    // Exactly one: the locked choice above must not have fired the event, and the valid one must
    // not fire it twice.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(GlobalData::isSelectStage);
    EXPECT_EQ(GlobalData::selectStage, 1);
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameSelectMap>());
    EXPECT_TRUE(Game::Instance()->isGameLoaded()) << "the game behind stays as it was";

    // Back in multi-player leaves the way back to the caller.
    list = UIManager::Instance().OpenDialog<DlgGameSelectMap>();
    // The start menu is closed first, so that the last check can tell whether Back opened it. In
    // single player Back does bring it up.
    UIManager::Instance().CloseDialog<DlgStartMenu>();
    world.StepFrames(1);
    ClickOn(list, "BtnBack");
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgGameSelectMap>());
    EXPECT_FALSE(UIManager::Instance().GetDialog<DlgStartMenu>());
}

}  // namespace
}  // namespace bg
