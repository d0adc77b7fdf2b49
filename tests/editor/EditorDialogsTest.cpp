// The editor's dialogs over the live editor: the kind list, the operation toggles, the new-map
// dialog, the role attributes, the play-time field and saving through the name box.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "EditorWorld.h"
#include "editor/DlgEditorSelectMap.h"
#include "editor/DlgEditorStatusBar.h"
#include "editor/DlgMapEditor.h"
#include "editor/DlgRoleAttribute.h"
#include "editor/DlgSetMapSize.h"
#include "engine/ui/InputField.h"
#include "map/MapDataMgr.h"
#include "progress/StringDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgInputField.h"
#include "ui/DlgMenu.h"
#include "ui/DlgStartMenu.h"
#include "ui/StepSlider.h"
#include "ui/UIManager.h"

namespace bg::test {
namespace {

using EditorDialogs = EditorWorld;

// Works the editor's dialogs with simulated clicks and keys and then checks the editor and its map
// record, so a test follows one action from widget to data. EditNewMap comes first where cells are
// tapped, because it starts editing and aims the camera at the map. Dialogs are fetched from
// UIManager and their widgets found by path, so renaming a widget in a template breaks the lookups
// here. record() dereferences the editor's map data and may be used only once a map is loaded.
// Some steps call a dialog's handler or the editor directly instead of clicking.
TEST_F(EditorDialogs, TheKindListOffersEverythingTheCreateOperationPlacesWithStoneChosen) {
    EditNewMap();
    auto* dlg = UIManager::Instance().GetDialog<DlgMapEditor>();
    ASSERT_NE(dlg, nullptr);
    const auto& items = dlg->listItems();
    // The count is asserted first because the loop below indexes the enum values by list position.
    // A kind added to the list has to raise this number as well.
    ASSERT_EQ(items.size(), 60u);
    const auto kinds = EnumValues<CREATE_TYPE>();
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(items[i]);
        // Entry i must carry the i-th value of the enum, so the list order is part of what is
        // checked, not only its content.
        EXPECT_EQ(items[i]->objectType(), kinds[i]);
    }
    // Checked before Create is clicked: an entry is already chosen while the panel that holds it
    // is still hidden.
    EXPECT_TRUE(items[0]->toggle()->isOn());
    EXPECT_FALSE(Shown(dlg, "KindPanel"));

    // Create opens the list; an entry chosen sets the kind and closes it.
    input.Click(PointOf(dlg, "Tools/Create"));
    EXPECT_EQ(editor->operationType(), OPERATION_TYPE::CREATE);
    ASSERT_TRUE(Shown(dlg, "KindPanel"));
    ListItemEditorObject* ghost = nullptr;
    for (const auto& item : items)
        if (item->objectType() == CREATE_TYPE::Ghost) ghost = item.get();
    ASSERT_NE(ghost, nullptr);
    // The entry's corners are read a frame after the panel opened, so that the click aims at where
    // the entry stands once it is shown.
    world.StepFrames(1);
    const auto corners =
        RectTransformUtility::ScreenCorners(*ghost->gameObject().GetComponent<RectTransform>());
    // Corners 0 and 2 are opposite ones, so half their sum is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    input.Click((corners[0] + corners[2]) * 0.5f);
    EXPECT_EQ(editor->createType(), CREATE_TYPE::Ghost);
    EXPECT_FALSE(Shown(dlg, "KindPanel"));

    // No operation is set here. The tap places a ghost because the click on Create above left that
    // operation on and the entry set the kind.
    TapCell({4, 3});
    ASSERT_EQ(record().dictRole.size(), 1u);
    EXPECT_EQ(record().dictRole.begin()->second.roleType, ROLE_TYPE::Ghost);

    input.Click(PointOf(dlg, "Tools/Delete"));
    EXPECT_EQ(editor->operationType(), OPERATION_TYPE::DELETE);
    // Choosing the delete operation must not count as an undo step. If it did, this single undo
    // would take back the switch and the ghost would still be in the record.
    input.Click(PointOf(dlg, "Tools/BtnUndo"));
    EXPECT_TRUE(record().dictRole.empty());
    input.Click(PointOf(dlg, "Tools/BtnRedo"));
    EXPECT_EQ(record().dictRole.size(), 1u);

    // Create pressed again while on closes and reopens the list; the chosen kind chosen again closes it.
    input.Click(PointOf(dlg, "Tools/Create"));
    EXPECT_TRUE(Shown(dlg, "KindPanel"));
    input.Click(PointOf(dlg, "Tools/Create"));
    EXPECT_FALSE(Shown(dlg, "KindPanel"));
    input.Click(PointOf(dlg, "Tools/Create"));
    // The panel has to be open again here, otherwise the click on the entry below would not reach
    // it.
    ASSERT_TRUE(Shown(dlg, "KindPanel"));
    world.StepFrames(1);
    const auto again =
        RectTransformUtility::ScreenCorners(*ghost->gameObject().GetComponent<RectTransform>());
    // The ghost entry is already on, so this click changes no kind. The panel must close all the
    // same, which means closing cannot depend on the kind having changed.
    input.Click((again[0] + again[2]) * 0.5f);
    EXPECT_FALSE(Shown(dlg, "KindPanel"));
    EXPECT_EQ(editor->createType(), CREATE_TYPE::Ghost);
}

TEST_F(EditorDialogs, NewMapWithoutTouchingAnythingIsFourteenByFourteenMeadow) {
    // The dialog is opened with no map loaded. The record checked below can therefore come only
    // from what the dialog holds when OK is clicked.
    auto* dlg = UIManager::Instance().OpenDialog<DlgSetMapSize>();
    ASSERT_NE(dlg, nullptr);
    world.StepFrames(1);
    input.Click(PointOf(dlg, "Panel/BtnOK"));
    ASSERT_NE(editor->mapData(), nullptr);
    EXPECT_EQ(record().mapSize, Vector2(14, 14));
    EXPECT_EQ(record().groundType, GROUND_TYPE::TYPE1);
    EXPECT_TRUE(editor->isEditing());
    // One click on OK has three effects on the dialogs: the size dialog goes, and the map editor
    // and the status bar appear.
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgSetMapSize>(), nullptr);
    EXPECT_NE(UIManager::Instance().GetDialog<DlgMapEditor>(), nullptr);
    EXPECT_NE(UIManager::Instance().GetDialog<DlgEditorStatusBar>(), nullptr);
}

TEST_F(EditorDialogs, TheNewMapDialogTakesTheSizeAndGroundChosen) {
    auto* dlg = UIManager::Instance().OpenDialog<DlgSetMapSize>();
    world.StepFrames(1);
    // The slider is given a fraction on purpose. 20.6 has to become 21 both in the label and in
    // the record; cutting it off would give 20.
    Widget<Slider>(dlg, "Panel/Width")->setValue(20.6f);
    Widget<Slider>(dlg, "Panel/Height")->setValue(9);
    EXPECT_EQ(Widget<Text>(dlg, "Panel/WidthValue")->text(), "21");
    // The ground is chosen after the sizes, and both must survive until OK reads them: the map
    // comes out 21 wide and 9 high with the fourth ground.
    input.Click(PointOf(dlg, "Panel/Grounds/Ground4"));
    input.Click(PointOf(dlg, "Panel/BtnOK"));
    ASSERT_NE(editor->mapData(), nullptr);
    EXPECT_EQ(record().mapSize, Vector2(21, 9));
    EXPECT_EQ(record().groundType, GROUND_TYPE::TYPE4);
}

TEST_F(EditorDialogs, AStoredAttributeAboveItsMaximumShowsClampedAndTheRecordKeepsIt) {
    EditNewMap();
    editor->setCreateType(CREATE_TYPE::Bomber_Normal3);
    ASSERT_TRUE(editor->CreateAt({4, 3}));
    const std::string guid = record().dictRole.begin()->first;
    // The value goes straight into the record, past the slider, and before the role is selected.
    // The panel thus meets an out-of-range number the first time it shows this role.
    record().GetRoleData(guid)->data1 = 99;
    auto* dlg = UIManager::Instance().GetDialog<DlgRoleAttribute>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(Shown(dlg, "Panel"));

    // CreateAt places the role without selecting it, which is why the panel was still hidden. The
    // select operation must be on before the tap, or the tap would try to create.
    editor->setOperationType(OPERATION_TYPE::SELECT);
    TapCell({4, 3});
    ASSERT_TRUE(Shown(dlg, "Panel"));
    const RoleAttributeInfo& speed = RoleAttributeMgr::speed1_4;
    EXPECT_EQ(Widget<Text>(dlg, "Panel/Attr1/Title")->text(), speed.attributeName);
    EXPECT_EQ(Widget<Text>(dlg, "Panel/Attr1/Value")->text(), fmt::format("{0}", speed.maxValue));
    EXPECT_FLOAT_EQ(Widget<StepSlider>(dlg, "Panel/Attr1/Slider")->value(), speed.maxValue);
    // Filling the panel sets the slider to the maximum. That must not be taken for a change by the
    // user and written back, or merely looking at a role would alter the map from 99 to the
    // maximum.
    EXPECT_FLOAT_EQ(record().GetRoleData(guid)->data1, 99) << "shown clamped, kept as stored";

    // The ground hides the panel; so does a kind without attributes.
    TapCell({6, 1});
    EXPECT_FALSE(Shown(dlg, "Panel"));
    editor->setOperationType(OPERATION_TYPE::CREATE);
    editor->setCreateType(CREATE_TYPE::Balloon);
    TapCell({2, 2});
    editor->setOperationType(OPERATION_TYPE::SELECT);
    TapCell({2, 2});
    // The balloon must really be selected. Without this check a tap that missed would also leave
    // the panel hidden, and the next line would pass for the wrong reason.
    ASSERT_NE(editor->selectedRole(), nullptr);
    EXPECT_FALSE(Shown(dlg, "Panel"));
}

TEST_F(EditorDialogs, ThePlayTimeFieldSetsTheRecordAndFollowsUndo) {
    EditNewMap();
    auto* dlg = UIManager::Instance().GetDialog<DlgMapEditor>();
    input.Click(PointOf(dlg, "Tools/BtnOtherSettings"));
    ASSERT_TRUE(Shown(dlg, "OtherSettings/PlayTime"));
    auto* field = Widget<InputField>(dlg, "OtherSettings/PlayTime");
    EXPECT_EQ(field->text(), "120");
    // The second input follows a valid 90 and still expects 120: text that is no number falls back
    // to the default and does not keep the previous value.
    for (const auto& [typed, expected] : {std::pair{"90", 90}, std::pair{"abc", 120}}) {
        input.Click(PointOf(dlg, "OtherSettings/PlayTime"));
        // Emptied first, so that the typed characters form the whole text and do not join the
        // number already shown.
        field->setText("");
        input.Type(typed);
        input.KeyPress(KeyCode::Return);
        EXPECT_EQ(editor->mapPlayTime(), expected) << typed;
    }
    // The fallback from 90 to 120 was itself a change and therefore a step. One undo returns to
    // 90, and the field must show it without being clicked again.
    ASSERT_TRUE(editor->Undo());
    EXPECT_EQ(editor->mapPlayTime(), 90);
    EXPECT_EQ(field->text(), "90");
}

TEST_F(EditorDialogs, SaveAsksForANameRefusesAnUnsafeOneAndReplacesAnExistingMap) {
    EditNewMap();
    auto* dlg = UIManager::Instance().GetDialog<DlgMapEditor>();
    input.Click(PointOf(dlg, "Tools/BtnSave"));
    auto* box = UIManager::Instance().GetDialog<DlgInputField>();
    ASSERT_NE(box, nullptr) << "a new map asks for its name";

    // The handler is called directly, as if the box had been confirmed with this name. The refusal
    // has to leave the editor's name empty too, or a later save would use the bad name.
    dlg->OnInputMapNameFinish("../outside");
    EXPECT_NE(UIManager::Instance().GetMultiDialog<DlgConfirm>("MsgMapNameRefused"), nullptr);
    EXPECT_TRUE(editor->mapName().empty());

    dlg->OnInputMapNameFinish("first");
    EXPECT_EQ(editor->mapName(), "first");
    EXPECT_TRUE(MapDataMgr::Instance().IsCustomMapExist("first"));
    // This box is looked up by its message text, while the refusal above is found under a fixed
    // key.
    EXPECT_NE(UIManager::Instance().GetMultiDialog<DlgConfirm>(
                  StringDataMgr::GetString(StringDataMgr::MsgSaveMapFinish)),
              nullptr);

    // Save as a name already used replaces that map.
    editor->setCreateType(CREATE_TYPE::STONE);
    ASSERT_TRUE(editor->CreateAt({4, 3}));
    dlg->OnInputMapNameFinish("first");
    // The stone was added after the first save, so an old file left in place would differ from the
    // record. Equality shows that the second save really replaced the content.
    const auto saved = MapDataMgr::Instance().LoadMapData("first", false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(*saved, record());
}

TEST_F(EditorDialogs, TheStatusBarNamesTheMapAndMarksUnsavedChanges) {
    EditNewMap();
    auto* bar = UIManager::Instance().GetDialog<DlgEditorStatusBar>();
    ASSERT_NE(bar, nullptr);
    // The name is set directly, so SaveMap can write at once and the name box is not involved.
    editor->setMapName("plain");
    ASSERT_TRUE(editor->SaveMap().saved);
    EXPECT_EQ(Widget<Text>(bar, "MapName")->text(), "plain");
    editor->setCreateType(CREATE_TYPE::WALL);
    ASSERT_TRUE(editor->CreateAt({4, 3}));
    // No frame is stepped after CreateAt. The bar must have its mark as soon as the call returns,
    // so it cannot wait for a later update.
    EXPECT_EQ(Widget<Text>(bar, "MapName")->text(), "plain *");
}

}  // namespace
}  // namespace bg::test

namespace bg::test {
namespace {

TEST_F(EditorDialogs, TheStartMenuLeadsIntoTheEditorAndTheMenusMainMenuLeadsOut) {
    auto* menu = UIManager::Instance().OpenDialog<DlgStartMenu>();
    ASSERT_NE(menu, nullptr);
    world.StepFrames(2);
    input.Click(PointOf(menu, "BtnMapEditor"));
    auto* list = UIManager::Instance().GetDialog<DlgEditorSelectMap>();
    ASSERT_NE(list, nullptr);
    // Coming from the start menu, the list opens on the custom maps and not on the stages.
    EXPECT_FALSE(list->isStageTab());
    world.StepFrames(1);
    input.Click(PointOf(list, "BtnNewMap"));
    auto* size = UIManager::Instance().GetDialog<DlgSetMapSize>();
    ASSERT_NE(size, nullptr);
    input.Click(PointOf(size, "Panel/BtnOK"));
    EXPECT_TRUE(editor->isEditing());
    // The start menu and the map list were still open beneath the size dialog. Starting to edit
    // must close them both, or they would lie over the editor.
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgStartMenu>(), nullptr);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgEditorSelectMap>(), nullptr);

    auto* bar = UIManager::Instance().GetDialog<DlgEditorStatusBar>();
    ASSERT_NE(bar, nullptr);
    input.Click(PointOf(bar, "BtnMenu"));
    auto* settings = UIManager::Instance().GetDialog<DlgMenu>();
    ASSERT_NE(settings, nullptr);
    input.Click(PointOf(settings, "BtnMainMenu"));
    // Leaving through the main menu has to end editing, unload the map and close both editor
    // dialogs; a dialog left open would refer to a map that is gone.
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(editor->isMapLoaded());
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgMapEditor>(), nullptr);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgEditorStatusBar>(), nullptr);
}

}  // namespace
}  // namespace bg::test

namespace bg::test {
namespace {

TEST_F(EditorDialogs, TheEditorsMapListPreviewsAChosenCustomMapAndEditsIt) {
    // The last argument leaves editing off. CreateAt and SaveMap work on a map that is merely
    // loaded.
    editor->CreateNewMap({6, 5}, GROUND_TYPE::TYPE2, false);
    editor->setCreateType(CREATE_TYPE::WALL);
    ASSERT_TRUE(editor->CreateAt({2, 2}));
    editor->setMapName("listed");
    ASSERT_TRUE(editor->SaveMap().saved);
    // Unloaded before the list opens, so the map checked below must have been loaded again by
    // choosing it.
    editor->UnloadMap();

    auto* list = UIManager::Instance().OpenDialog<DlgEditorSelectMap>();
    ASSERT_NE(list, nullptr);
    list->ShowStageTab(false);
    list->OnSelectMap(ListItemData(std::string("listed")));
    ASSERT_NE(editor->mapData(), nullptr);
    EXPECT_FALSE(editor->isEditing()) << "only previewed";
    EXPECT_EQ(editor->mapName(), "listed");
    // The preview shows the very record the editor holds. Editing can then go on from it, and a
    // change made by the editor concerns the same data as the view.
    EXPECT_EQ(map->mapData().get(), editor->mapData().get());
    list->OnBnEdit();
    EXPECT_TRUE(editor->isEditing());
    // The wall was placed before saving, so finding it here proves that the saved map is being
    // edited and not an empty new one. at() throws if the cell has no block, which fails the test.
    EXPECT_EQ(record().dictBlock.at(Vector2(2, 2)), MAP_ITEM::WALL);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgEditorSelectMap>(), nullptr);
}

}  // namespace
}  // namespace bg::test
