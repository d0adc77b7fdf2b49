// The editor on the live map view: new maps, the placement rules, taps through the camera's ray
// caster, selection, deletion, and the one record that view, editor and saved file share.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorWorld.h"
#include "core/AppConst.h"
#include "editor/DlgMapEditor.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "map/MapDataMgr.h"
#include "map/MapTool.h"
#include "progress/UserDataMgr.h"
#include "world/GlobalData.h"

namespace bg::test {
namespace {

using Editor = EditorWorld;

// Checks the editor against the map view and the saved file. Tests either call the editor
// directly, for which a loaded map is enough, or tap cells, which needs EditNewMap to start
// editing and aim the camera. The operation and the kind stay set until changed, so a tap acts on
// whatever was chosen last. ExpectViewShowsRecord then compares blocks, items and roles in the
// view with the record, passing over map items that are already waiting for destruction.
TEST_F(Editor, NewMapStartsInTheFourCornersWithTheRecordsDefaults) {
    editor->CreateNewMap({14, 14}, GROUND_TYPE::TYPE3, false);
    // The far corners are at size minus one, so 14 gives 13. The vectors are compared in order:
    // the start at the origin is followed by the one diagonally opposite.
    const std::vector<Vector2> starts{{0, 0}, {13, 13}, {13, 0}, {0, 13}};
    EXPECT_EQ(record().listPosPlayer, starts);
    // Compared with a default-constructed MapData, so the test stays right if the default play
    // time is changed there.
    EXPECT_EQ(editor->mapPlayTime(), MapData().playTime);
    EXPECT_EQ(record().groundType, GROUND_TYPE::TYPE3);
    EXPECT_TRUE(editor->isMapLoaded());
    EXPECT_FALSE(editor->isEditing());
    // The view shows the editor's own record, not a copy of it.
    EXPECT_EQ(map->mapData().get(), editor->mapData().get());
    EXPECT_EQ(map->GetMapSize(), Vector2(14, 14));
}

TEST_F(Editor, StartEditingMakesTheGroundTappableAndTheCameraFollowTheEditorRole) {
    editor->CreateNewMap({9, 7}, GROUND_TYPE::TYPE1, true);
    EXPECT_TRUE(editor->isEditing());
    Role* cursor = RoleMgr::Instance().GetRole(editor->editorRoleId());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->roleType(), ROLE_TYPE::Editor_Role);
    // The ray caster on the main camera is what lets taps reach objects of the map. It is there
    // while editing and must be gone after ExitEditor, as checked below.
    EXPECT_NE(Camera::main()->GetComponent<PhysicsRaycaster>(), nullptr);
    EXPECT_TRUE(follow->flickerMove());

    // The pad's keys walk the editor role, as in play.
    input.Frame({UiInput::Key(InputEvent::Type::KeyDown, KeyCode::D)});
    // The key counts as held for the whole half second, because its release is sent only in the
    // frame after this step.
    world.Step(0.5);
    input.Frame({UiInput::Key(InputEvent::Type::KeyUp, KeyCode::D)});
    world.Step(0.5);
    EXPECT_GT(cursor->transform().position().x, 1.0f);

    editor->ExitEditor();
    world.StepFrames(1);
    EXPECT_FALSE(editor->isMapLoaded());
    EXPECT_EQ(Camera::main()->GetComponent<PhysicsRaycaster>(), nullptr);
    EXPECT_EQ(editor->createType(), CREATE_TYPE::STONE);
    EXPECT_EQ(editor->operationType(), OPERATION_TYPE::SELECT);
}

// Each row places one kind on one cell of a map that already holds a wall at (2, 2), an item at (3, 2),
// a balloon at (4, 2) and starts in the corners.
TEST_F(Editor, PlacementRulesByLayer) {
    struct Case {
        CREATE_TYPE type;
        Vector2 cell;
        bool placed;
        const char* why;
    };
    // Blocks, items and roles are separate layers. An item may share a cell with a block or a
    // role, while a block and a role exclude each other and no layer takes two entries on one
    // cell. Start cells refuse a stone but accept a role. The map is 9 by 7, so its cells run from
    // 0 to 8 and from 0 to 6: x = 9 and y = 7 are the first values outside.
    const Case cases[] = {
        {CREATE_TYPE::ITEM_BOMB, {2, 2}, true, "an item under a wall"},
        {CREATE_TYPE::WALL, {3, 2}, true, "a wall over an item"},
        {CREATE_TYPE::STONE, {2, 2}, false, "a second block"},
        {CREATE_TYPE::ITEM_SHOE, {3, 2}, false, "a second item"},
        {CREATE_TYPE::Tiger, {2, 2}, false, "a role in a wall"},
        {CREATE_TYPE::Tiger, {4, 2}, false, "a second role"},
        {CREATE_TYPE::WALL, {4, 2}, false, "a wall over a role would not load for play"},
        {CREATE_TYPE::STONE, {0, 0}, false, "a stone on a start cell would not load for play"},
        {CREATE_TYPE::Tiger, {0, 0}, true, "a role on a start cell"},
        {CREATE_TYPE::ITEM_GOLD, {4, 2}, true, "an item under a role"},
        {CREATE_TYPE::STONE, {-1, 2}, false, "left of the map"},
        {CREATE_TYPE::STONE, {9, 2}, false, "right of the map"},
        {CREATE_TYPE::STONE, {2, 7}, false, "above the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each row gets a fresh map, so what one row places cannot decide the result of the next.
        editor->CreateNewMap({9, 7}, GROUND_TYPE::TYPE1, false);
        for (auto [type, cell] :
             {std::pair{CREATE_TYPE::WALL, Vector2(2, 2)}, std::pair{CREATE_TYPE::ITEM_BOMB, Vector2(3, 2)},
              std::pair{CREATE_TYPE::Balloon, Vector2(4, 2)}}) {
            // CreateAt takes no kind and places the one set last, so the kind must be set before
            // every call.
            editor->setCreateType(type);
            ASSERT_TRUE(editor->CreateAt(cell));
        }
        // A copy is needed: record() returns a reference to the live record, and comparing that
        // with itself would hide any change.
        const MapData before = record();
        editor->setCreateType(c.type);
        EXPECT_EQ(editor->CreateAt(c.cell), c.placed);
        if (!c.placed) {
            // A refused placement must leave the record exactly as it was, not merely return
            // false.
            EXPECT_EQ(record(), before);
        }
        // Checked for accepted and refused rows alike: whatever the editor lets through must still
        // be a map without problems.
        EXPECT_TRUE(FindMapProblems(record()).empty());
        ExpectViewShowsRecord();
    }
}

TEST_F(Editor, TapsReachTheTappedObjectThroughTheRayCaster) {
    EditNewMap();
    Create(CREATE_TYPE::WALL, {4, 3});
    ASSERT_EQ(record().dictBlock.size(), 1u);
    EXPECT_EQ(record().dictBlock.at(Vector2(4, 3)), MAP_ITEM::WALL);
    ASSERT_NE(map->GetBlockItem({4, 3}), nullptr);

    // A tap on the wall places nothing, whatever the kind.
    Create(CREATE_TYPE::ITEM_SHOE, {4, 3});
    EXPECT_TRUE(record().dictHideItem.empty());

    // A tap on an item places on the item's cell.
    Create(CREATE_TYPE::ITEM_GOLD, {5, 3});
    // This tap hits the item and not the ground. The item has to pass on its own cell, and the
    // stone then joins it there: the block and the item are held in separate tables under the same
    // key.
    Create(CREATE_TYPE::STONE, {5, 3});
    EXPECT_EQ(record().dictBlock.at(Vector2(5, 3)), MAP_ITEM::STONE);
    EXPECT_EQ(record().dictHideItem.at(Vector2(5, 3)), MAP_ITEM::ITEM_GOLD);

    // The border is the ground's child without a listener: the tap reaches the editor and places nothing.
    const size_t blocks = record().dictBlock.size();
    // The points lie half a unit outside the left and the lower edge, raised to 0.7 so that they
    // hit the border's body. Two blocks exist by now, the wall and the stone, and there must still
    // be two afterwards.
    input.Click(ScreenOf({-0.5f, 0.7f, 3.5f}));
    input.Click(ScreenOf({4.5f, 0.7f, -0.5f}));
    EXPECT_EQ(record().dictBlock.size(), blocks);
    ExpectViewShowsRecord();
}

TEST_F(Editor, SelectingShowsTheMarkerAndTheAttributeRangesAndTheGroundClearsIt) {
    EditNewMap();
    Create(CREATE_TYPE::Bomber_Normal3, {4, 3});
    std::vector<std::optional<RoleAttributeConfig>> events;
    // Subscribed only after the bomber was placed, so the list holds nothing but the events of the
    // taps that follow.
    editor->onSelectRoleEvent += Delegate<void(std::optional<RoleAttributeConfig>)>::Lambda(
        [&](std::optional<RoleAttributeConfig> config) { events.push_back(config); });

    editor->setOperationType(OPERATION_TYPE::SELECT);
    TapCell({4, 3});
    ASSERT_NE(editor->selectedRole(), nullptr);
    EXPECT_EQ(editor->selectedRole()->roleType(), ROLE_TYPE::Bomber_Normal3);
    // One tap must raise exactly one event. A panel listening to it would otherwise be filled
    // twice.
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0].has_value());
    EXPECT_NE(events[0]->first, nullptr);
    ASSERT_NE(editor->selector(), nullptr);
    EXPECT_TRUE(editor->selector()->activeInHierarchy());
    // The marker's height is measured from the selected role's own position, so it must be set
    // anew for each selection.
    EXPECT_FLOAT_EQ(editor->selector()->transform().position().y,
                    editor->selectedRole()->transform().position().y + MapEditor::SELECTOR_HEIGHT);
    ASSERT_NE(editor->GetSelectRoleData(), nullptr);
    EXPECT_EQ(editor->GetSelectRoleData()->roleType, ROLE_TYPE::Bomber_Normal3);

    TapCell({6, 1});
    EXPECT_EQ(editor->selectedRole(), nullptr);
    ASSERT_EQ(events.size(), 2u);
    // Clearing the selection is announced by an event without a value. Listeners need it to know
    // when to hide what they show.
    EXPECT_FALSE(events[1].has_value());
    EXPECT_FALSE(editor->selector()->activeInHierarchy());
}

TEST_F(Editor, DeletingRemovesFromRecordAndViewAndASelectedRoleLeavesTheSelection) {
    EditNewMap();
    Create(CREATE_TYPE::STONE, {2, 2});
    Create(CREATE_TYPE::ITEM_BOMB, {3, 2});
    Create(CREATE_TYPE::Ghost, {5, 4});
    editor->setOperationType(OPERATION_TYPE::SELECT);
    TapCell({5, 4});
    ASSERT_NE(editor->selectedRole(), nullptr);

    editor->setOperationType(OPERATION_TYPE::DELETE);
    // The operation stays on delete for all three taps. What is removed depends on the object that
    // is hit; the kind is still Ghost from the last creation, yet the stone and the item go as
    // well.
    for (const Vector2 cell : {Vector2(2, 2), Vector2(3, 2), Vector2(5, 4)})
        TapCell(cell);
    // A removed map item can linger, marked for destruction, so the view is examined a frame
    // later.
    world.StepFrames(1);
    EXPECT_TRUE(record().dictBlock.empty());
    EXPECT_TRUE(record().dictHideItem.empty());
    EXPECT_TRUE(record().dictRole.empty());
    EXPECT_EQ(map->GetBlockItem({2, 2}), nullptr);
    // The ghost was selected when it was deleted. The editor must drop it from the selection and
    // hide the marker, or both would refer to a role that no longer exists.
    EXPECT_EQ(editor->selectedRole(), nullptr);
    EXPECT_FALSE(editor->selector()->activeInHierarchy());
    // The ground is never deleted.
    TapCell({1, 1});
    EXPECT_NE(map->GetTerrain(), nullptr);
    ExpectViewShowsRecord();
}

TEST_F(Editor, ARoleKindWithoutAttributesSelectsWithNone) {
    EditNewMap();
    // The test needs a kind without attributes. If this one ever gets some, the test stops here
    // and another kind must be used.
    ASSERT_FALSE(RoleAttributeMgr::GetRoleAttributeConfig(ROLE_TYPE::Bomber_Normal).has_value());
    Create(CREATE_TYPE::Bomber_Normal, {4, 3});
    // The outer optional tells whether an event came at all, the inner one whether it carried
    // attributes. A single optional could not tell "no event" from "an event without attributes".
    std::optional<std::optional<RoleAttributeConfig>> last;
    editor->onSelectRoleEvent += Delegate<void(std::optional<RoleAttributeConfig>)>::Lambda(
        [&](std::optional<RoleAttributeConfig> config) { last = config; });
    editor->setOperationType(OPERATION_TYPE::SELECT);
    TapCell({4, 3});
    ASSERT_NE(editor->selectedRole(), nullptr);
    ASSERT_TRUE(last.has_value());
    EXPECT_FALSE(last->has_value());
}

TEST_F(Editor, AStageIsEditedAsACopyAndSavedOnlyUnderANewName) {
    editor->LoadStageMap(3, true);
    ASSERT_NE(editor->mapData(), nullptr);
    EXPECT_TRUE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadStage, 3);
    const std::shared_ptr<MapData> campaign = MapDataMgr::Instance().GetStageMapData(3);
    // The editor must hold a different object from the one MapDataMgr hands out. With the same
    // pointer every edit would change the campaign at once, saved or not.
    EXPECT_NE(editor->mapData().get(), campaign.get());

    editor->setCreateType(CREATE_TYPE::ITEM_GOLD);
    // Negative means not found yet, and both loops stop as soon as x is no longer negative. The
    // search goes row by row: with an item on (0, 0) and none on (1, 0), the result is (1, 0). If
    // every cell held an item, the value would stay (-1, -1) and the creation below would fail.
    Vector2 free{-1, -1};
    for (float y = 0; y < record().mapSize.y && free.x < 0; ++y)
        for (float x = 0; x < record().mapSize.x && free.x < 0; ++x)
            if (!record().ContainsHideItem({x, y})) free = {x, y};
    ASSERT_TRUE(editor->CreateAt(free));
    EXPECT_FALSE(campaign->ContainsHideItem(free)) << "an unsaved edit reached the campaign";

    // No name yet: nothing is written.
    EXPECT_FALSE(editor->SaveMap().saved);
    // A save refused for want of a name must not even create the folder.
    EXPECT_FALSE(std::filesystem::exists(MapDataMgr::Instance().customMapFolder()));

    editor->setMapName("my stage three");
    const MapSaveResult saved = editor->SaveMap();
    ASSERT_TRUE(saved.saved) << saved.error;
    // Saving under a name turns the stage into a custom map as far as the last-load values go: the
    // stage flag is cleared and the new name takes its place.
    EXPECT_FALSE(GlobalData::lastLoadIsStage);
    EXPECT_EQ(GlobalData::lastLoadCustomMap, "my stage three");
    const auto reread = MapDataMgr::Instance().LoadMapData("my stage three", false);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(*reread, record());
    const auto& names = MapDataMgr::Instance().GetAllCustomMap();
    // The list of custom maps must contain the new name straight after the save.
    EXPECT_NE(std::find(names.begin(), names.end(), "my stage three"), names.end());
}

TEST_F(Editor, ACustomMapLoadsUnderItsNameAndSavesBackToIt) {
    editor->CreateNewMap({6, 5}, GROUND_TYPE::TYPE2, false);
    editor->setMapName("arena");
    ASSERT_TRUE(editor->SaveMap().saved);
    // Unloaded, so that LoadCustomMap has to bring back both the record and the name by itself.
    editor->UnloadMap();

    editor->LoadCustomMap("arena", true);
    ASSERT_NE(editor->mapData(), nullptr);
    EXPECT_EQ(editor->mapName(), "arena");
    editor->setCreateType(CREATE_TYPE::WALL);
    ASSERT_TRUE(editor->CreateAt({2, 2}));
    EXPECT_TRUE(editor->isMapChanged());
    ASSERT_TRUE(editor->SaveMap().saved);
    EXPECT_FALSE(editor->isMapChanged());
    // The folder string already ends with a separator, since the file name is appended directly.
    const std::string file = MapDataMgr::Instance().customMapFolder() + "arena.txt";
    std::string reason;
    // Reads the file itself instead of asking MapDataMgr, so the check concerns what was really
    // written.
    const auto saved = ReadMapFile(file, reason);
    ASSERT_TRUE(saved) << reason;
    EXPECT_EQ(saved->dictBlock.at(Vector2(2, 2)), MAP_ITEM::WALL);
    EXPECT_TRUE(FindMapProblems(*saved).empty());
    // Nothing but the map is left in the folder: the file was replaced through a temporary.
    EXPECT_EQ(Files::ListFiles(MapDataMgr::Instance().customMapFolder(), "*"),
              std::vector<std::string>{"arena.txt"});
}

TEST_F(Editor, AMissingCustomMapLeavesTheEditorLoadedWithoutARecord) {
    LogCapture log;
    editor->LoadCustomMap("nowhere", false);
    // A loaded map is no proof of a record: after a failed load isMapLoaded() is true while
    // mapData() is null. Code that touches the record has to test the pointer, and record() must
    // not be called in this test.
    EXPECT_TRUE(editor->isMapLoaded());
    EXPECT_EQ(editor->mapData(), nullptr);
    EXPECT_FALSE(editor->CreateAt({0, 0}));
    EXPECT_FALSE(editor->SaveMap().saved);
    EXPECT_EQ(editor->mapPlayTime(), 0);
    // Without a record the setter does nothing and the getter answers 0, so neither needs a check
    // by the caller.
    editor->setMapPlayTime(99);
    EXPECT_EQ(editor->mapPlayTime(), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "MapDataMgr.LoadMapData error: read file nowhere failed."));
}

TEST_F(Editor, NamesAreCheckedAsTheStoreChecksThem) {
    struct Case {
        std::string name;
        bool saved;
    };
    // The length limit counts bytes: a name of exactly kMaxMapNameBytes passes, one byte more
    // fails. In UTF-8 each of the two Chinese characters takes three bytes, so such names reach
    // the limit sooner. Separators of both kinds, the parent folder and control characters such as
    // a tab are refused.
    const Case cases[] = {
        {"desert run", true},
        {"沙漠", true},
        {"../escape", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"tab\there", false},
        {std::string(MapDataMgr::kMaxMapNameBytes, 'x'), true},
        {std::string(MapDataMgr::kMaxMapNameBytes + 1, 'x'), false},
    };
    editor->CreateNewMap({5, 5}, GROUND_TYPE::TYPE1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setMapName(c.name);
        const MapSaveResult result = editor->SaveMap();
        EXPECT_EQ(result.saved, c.saved);
        // An error text and a successful save exclude each other: a refusal must give a reason,
        // and a success must leave the text empty.
        EXPECT_EQ(result.error.empty(), c.saved) << result.error;
        EXPECT_EQ(MapDataMgr::IsValidMapName(c.name), c.saved);
    }
    // Nothing was written outside the custom-map folder.
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() + "/escape.txt"));
}

TEST_F(Editor, AMapThatWouldPlayBadlyIsSavedWithAWarningNamingTheProblem) {
    editor->CreateNewMap({3, 3}, GROUND_TYPE::TYPE1, false);
    editor->setCreateType(CREATE_TYPE::STONE);
    ASSERT_TRUE(editor->CreateAt({1, 0}));
    // On a 3 by 3 map the start (0, 0) has only two neighbours, (1, 0) and (0, 1), and both are
    // now stone. The other corners keep a way out, (2, 0) through (2, 1) for instance, so exactly
    // one warning is expected.
    ASSERT_TRUE(editor->CreateAt({0, 1}));
    editor->setMapName("boxed");
    MapSaveResult result = editor->SaveMap();
    ASSERT_TRUE(result.saved);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("(0, 0) is walled in"), std::string::npos) << result.warnings[0];

    // The starts are removed directly from the record. With none left there is no start to report
    // as walled in, so the earlier warning gives way to this one and the count stays at one.
    record().listPosPlayer.clear();
    result = editor->SaveMap();
    ASSERT_TRUE(result.saved);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0], "the map has no start cell");
}

TEST_F(Editor, ThePlayTimeFieldTakesPositiveWholeNumbers) {
    // Whatever is not a positive whole number falls back to 120. The whole text has to be a
    // number: "12x" gives 120 and not 12. Zero and negative values are numbers but no valid play
    // time.
    const std::pair<const char*, int> cases[] = {{"abc", 120}, {"90", 90},   {"", 120},   {"0", 120},
                                                 {"-5", 120},  {"12x", 120}, {"240", 240}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DlgMapEditor::ParsePlayTime(text), expected) << text;
}

TEST_F(Editor, TheWheelZoomsWithinTheCameraDistanceRange) {
    EditNewMap();
    const Vector2 over = ScreenOfCell({4, 3});
    // The distance starts at 3, so a few notches are enough to reach the near limit.
    follow->SetFollowDstn(3, true);
    for (int i = 0; i < 5; ++i)
        input.Frame({[&] {
            // The wheel's amount is set after the event is built: 1 brings the camera nearer, -1
            // in the second loop moves it away. The pointer's position is given too, as the wheel
            // is meant to act over the map.
            InputEvent e = UiInput::Mouse(InputEvent::Type::MouseWheel, over);
            e.value = 1;
            return e;
        }()});
    EXPECT_FLOAT_EQ(follow->targetDstn(), AppConst::MIN_CAMERA_DSTN);
    // Zooming also stores the distance in the user data, and the stored value must be the limited
    // one.
    EXPECT_FLOAT_EQ(UserDataMgr::Instance().GetCameraDstn(), AppConst::MIN_CAMERA_DSTN);
    // Many more notches than before, so that the distance crosses the whole range and is stopped
    // by the far limit.
    for (int i = 0; i < 40; ++i)
        input.Frame({[&] {
            InputEvent e = UiInput::Mouse(InputEvent::Type::MouseWheel, over);
            e.value = -1;
            return e;
        }()});
    EXPECT_FLOAT_EQ(follow->targetDstn(), AppConst::MAX_CAMERA_DSTN);
}

}  // namespace
}  // namespace bg::test
