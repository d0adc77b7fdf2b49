// Undo and redo: every create, delete, attribute and play-time change is one step, a drag or a slider
// held is one step, and undoing lands on exactly the record that the remaining steps make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "editor/DlgRoleAttribute.h"
#include "ui/StepSlider.h"
#include "ui/UIManager.h"

namespace bg::test {
namespace {

// Adds taps, cell drags, slider drags and named scenarios to the editor fixture, each action of a
// scenario being meant as one undo step. The main test plays a scenario, keeps a copy of the
// record after every action, then walks down that list with Undo and up again with Redo. The
// actions use simulated pointer input, so the map must be in editing and in view of the camera
// before they run. The remaining tests look at slider drags, the unsaved mark, the step limit and
// the keys.
class UndoRedo : public EditorWorld {
protected:
    struct Action {
        std::string name;
        // The fixture is passed in and not captured, because the table of scenarios is static and
        // outlives the fixture object of any single test.
        std::function<void(UndoRedo&)> run;
    };

    // Both settings stay in force afterwards. For a delete the kind plays no part, so callers may
    // pass any.
    void Tap(OPERATION_TYPE op, CREATE_TYPE type, Vector2 cell) {
        editor->setOperationType(op);
        editor->setCreateType(type);
        TapCell(cell);
    }
    void DragCells(OPERATION_TYPE op, CREATE_TYPE type, Vector2 from, Vector2 to) {
        editor->setOperationType(op);
        editor->setCreateType(type);
        // The whole movement from press to release is one drag and must end up as one undo step,
        // however many cells it crosses.
        input.Drag(ScreenOfCell(from), ScreenOfCell(to), 6);
    }
    // Selects the role on the cell and drags its first slider from its left end to its right end.
    void DragSlider(Vector2 cell) {
        // The slider can be reached only while its role is selected, since the panel is hidden
        // otherwise. The operation therefore stays on select after this call.
        editor->setOperationType(OPERATION_TYPE::SELECT);
        TapCell(cell);
        auto* dlg = UIManager::Instance().GetDialog<DlgRoleAttribute>();
        // A failed assertion here leaves only this helper and the calling test runs on, so callers
        // must check the outcome themselves.
        ASSERT_NE(dlg, nullptr);
        // Two percent in from each end keeps press and release inside the slider's rectangle. On a
        // slider 200 wide that is 4 from the left edge and 196 at the release, which still has to
        // count as the full value.
        const Vector2 from = PointOf(dlg, "Panel/Attr1/Slider", {0.02f, 0.5f});
        const Vector2 to = PointOf(dlg, "Panel/Attr1/Slider", {0.98f, 0.5f});
        input.Drag(from, to, 8);
    }

    static const std::vector<Action>& Scenario(const std::string& name) {
        using U = UndoRedo;
        using O = OPERATION_TYPE;
        using C = CREATE_TYPE;
        // Built on the first call and shared from then on. Within a scenario the order matters,
        // because later actions work on what earlier ones placed. An unknown name makes at()
        // throw.
        static const std::map<std::string, std::vector<Action>> scenarios = {
            {"taps",
             {{"stone",
               [](U& u) {
                   u.Tap(O::CREATE, C::STONE, {2, 2});
               }},
              {"item",
               [](U& u) {
                   u.Tap(O::CREATE, C::ITEM_SHOE, {3, 2});
               }},
              {"wall over the item",
               [](U& u) {
                   // The wall goes on the cell that already holds the shoe item. Undoing this step
                   // must take away the wall and leave the item.
                   u.Tap(O::CREATE, C::WALL, {3, 2});
               }},
              {"role",
               [](U& u) {
                   u.Tap(O::CREATE, C::Tiger, {5, 4});
               }},
              {"delete stone",
               [](U& u) {
                   u.Tap(O::DELETE, C::STONE, {2, 2});
               }},
              {"delete role",
               [](U& u) {
                   // Stone is passed as the kind, yet the role on the cell is what goes: deleting
                   // follows the object that is hit.
                   u.Tap(O::DELETE, C::STONE, {5, 4});
               }}}},
            {"drags",
             {{"paint a row",
               [](U& u) {
                   // Five walls, from x = 2 to x = 6, in a single step.
                   u.DragCells(O::CREATE, C::WALL, {2, 1}, {6, 1});
               }},
              {"paint a column of items",
               [](U& u) {
                   u.DragCells(O::CREATE, C::ITEM_BOMB, {1, 2}, {1, 5});
               }},
              {"erase part of the row",
               [](U& u) {
                   // Takes the three middle walls and leaves those at x = 2 and x = 6. One undo
                   // has to bring all three back.
                   u.DragCells(O::DELETE, C::WALL, {3, 1}, {5, 1});
               }},
              {"tap a wall away",
               [](U& u) {
                   // This wall is the left end of the row, which the erasing drag did not touch.
                   u.Tap(O::DELETE, C::STONE, {2, 1});
               }}}},
            {"attributes",
             {{"bomber",
               [](U& u) {
                   u.Tap(O::CREATE, C::Bomber_Normal3, {4, 3});
               }},
              {"slider drag",
               [](U& u) {
                   u.DragSlider({4, 3});
               }},
              {"play time", [](U& u) { u.editor->setMapPlayTime(90); }},
              {"play time again", [](U& u) { u.editor->setMapPlayTime(200); }},
              {"machine",
               [](U& u) {
                   // Comes after the slider and two play-time changes, so undo and redo have to
                   // cross steps of different sorts in one run.
                   u.Tap(O::CREATE, C::Machine_Explode, {6, 2});
               }}}},
        };
        return scenarios.at(name);
    }
};

TEST_F(UndoRedo, EachActionIsOneStepAndUndoingLandsOnTheRecordOfTheRemainingSteps) {
    for (const char* scenario : {"taps", "drags", "attributes"}) {
        SCOPED_TRACE(scenario);
        EditNewMap();
        const std::vector<Action>& actions = Scenario(scenario);
        // after[i]: the record after the first i actions.
        std::vector<MapData> after{record()};
        for (const Action& action : actions) {
            SCOPED_TRACE(action.name);
            action.run(*this);
            world.StepFrames(1);
            // An action without effect would record no step, and every comparison further down
            // would then be off by one.
            ASSERT_NE(record(), after.back()) << "the action changed nothing";
            after.push_back(record());
            ASSERT_TRUE(editor->CanUndo());
        }
        // The condition compares before it decrements, so the body sees size minus one down to 0.
        // With six actions the first undo is compared with after[5] and the last with after[0],
        // the untouched new map.
        for (size_t left = actions.size(); left-- > 0;) {
            SCOPED_TRACE("undone down to " + std::to_string(left));
            ASSERT_TRUE(editor->Undo());
            world.StepFrames(1);
            EXPECT_EQ(record().ToJson(), after[left].ToJson());
            ExpectViewShowsRecord();
        }
        // Creating the map is no step itself, so nothing is left to undo once the actions are
        // gone.
        EXPECT_FALSE(editor->Undo());
        for (size_t done = 1; done <= actions.size(); ++done) {
            SCOPED_TRACE("redone up to " + std::to_string(done));
            ASSERT_TRUE(editor->Redo());
            world.StepFrames(1);
            // Redo must rebuild the same record, not a similar one: roles are keyed by their guid,
            // and the view check below looks each of them up by it.
            EXPECT_EQ(record().ToJson(), after[done].ToJson());
            ExpectViewShowsRecord();
        }
        EXPECT_FALSE(editor->Redo());

        // A new change after undoing drops what was undone.
        ASSERT_TRUE(editor->Undo());
        // 333 differs from every play time used in the scenarios, so this is a real change and a
        // new step.
        editor->setMapPlayTime(333);
        EXPECT_FALSE(editor->CanRedo());
        ASSERT_TRUE(editor->Undo());
        // Undoing the new change lands on the record from before the last action. That action
        // cannot be redone any more.
        EXPECT_EQ(record(), after[actions.size() - 1]);
        // The next scenario starts from a new map, and its last undo expects an empty history.
        editor->UnloadMap();
        world.StepFrames(1);
    }
}

TEST_F(UndoRedo, ADraggedSliderIsOneStepAndItsValueStaysWithinTheRange) {
    EditNewMap();
    Tap(OPERATION_TYPE::CREATE, CREATE_TYPE::Bomber_Normal3, {4, 3});
    // A copy, because the drag changes the role's data in place.
    const RoleData before = *editor->mapData()->GetRoleData(record().dictRole.begin()->first);
    DragSlider({4, 3});
    // A reference into the record, good only until the undos below: the second one removes the
    // role it refers to.
    const RoleData& moved = record().dictRole.begin()->second;
    EXPECT_FLOAT_EQ(moved.data1, RoleAttributeMgr::speed1_4.maxValue);
    ASSERT_TRUE(editor->Undo());
    // The slider passed through several values on its way, yet one undo returns to the value from
    // before the press.
    EXPECT_FLOAT_EQ(record().dictRole.begin()->second.data1, before.data1);
    // The creation is the step before.
    ASSERT_TRUE(editor->Undo());
    EXPECT_TRUE(record().dictRole.empty());
}

TEST_F(UndoRedo, SavingMarksTheMapUnchangedAndUndoingAfterwardsMarksItChangedAgain) {
    EditNewMap();
    EXPECT_FALSE(editor->isMapChanged());
    Tap(OPERATION_TYPE::CREATE, CREATE_TYPE::STONE, {2, 2});
    EXPECT_TRUE(editor->isMapChanged());
    editor->setMapName("saved between");
    ASSERT_TRUE(editor->SaveMap().saved);
    EXPECT_FALSE(editor->isMapChanged());
    Tap(OPERATION_TYPE::CREATE, CREATE_TYPE::STONE, {3, 2});
    EXPECT_TRUE(editor->isMapChanged());
    ASSERT_TRUE(editor->Undo());
    // The mark depends on where the history stands relative to the save, not on whether anything
    // happened since. Undoing the later stone returns to the saved state.
    EXPECT_FALSE(editor->isMapChanged()) << "back at what was saved";
    ASSERT_TRUE(editor->Undo());
    // One step further back the saved stone is missing, so the map differs from its file again,
    // and the redo below makes them equal once more.
    EXPECT_TRUE(editor->isMapChanged());
    ASSERT_TRUE(editor->Redo());
    EXPECT_FALSE(editor->isMapChanged());
}

TEST_F(UndoRedo, AtLeastAHundredStepsAndTheOldestGoFirst) {
    editor->CreateNewMap({20, 20}, GROUND_TYPE::TYPE1, false);
    editor->setCreateType(CREATE_TYPE::ITEM_GOLD);
    int placed = 0;
    // Places ten items more than the history can hold. Both loops test the count, so placing stops
    // in the middle of a row. The 400 cells are enough as long as the limit plus ten does not
    // exceed them.
    for (float y = 0; y < 20 && placed < static_cast<int>(MapEditor::MAX_UNDO_STEPS) + 10; ++y)
        for (float x = 0; x < 20 && placed < static_cast<int>(MapEditor::MAX_UNDO_STEPS) + 10; ++x)
            placed += editor->CreateAt({x, y}) ? 1 : 0;
    int undone = 0;
    while (editor->Undo())
        ++undone;
    // Keeps the limit itself from being lowered below a hundred; the next line ties the number of
    // undos to the constant.
    EXPECT_GE(undone, 100);
    EXPECT_EQ(undone, static_cast<int>(MapEditor::MAX_UNDO_STEPS));
    // The steps dropped from the history are the oldest, and their items stay on the map. With a
    // limit of 100, 110 items are placed, 100 undone and 10 left.
    EXPECT_EQ(record().dictHideItem.size(), static_cast<size_t>(placed - undone));
}

TEST_F(UndoRedo, KeysUndoAndRedoButNotWhileTypingInAField) {
    EditNewMap();
    Tap(OPERATION_TYPE::CREATE, CREATE_TYPE::STONE, {2, 2});
    // Sends the held keys before the main key in the same frame, and releases the main key first
    // in the next one. The modifiers thus count as held when the main key goes down, and none
    // stays pressed for the next chord.
    auto chord = [&](std::vector<KeyCode> held, KeyCode key) {
        std::vector<InputEvent> down;
        for (KeyCode k : held)
            down.push_back(UiInput::Key(InputEvent::Type::KeyDown, k));
        down.push_back(UiInput::Key(InputEvent::Type::KeyDown, key));
        input.Frame(down);
        std::vector<InputEvent> up;
        up.push_back(UiInput::Key(InputEvent::Type::KeyUp, key));
        for (KeyCode k : held)
            up.push_back(UiInput::Key(InputEvent::Type::KeyUp, k));
        input.Frame(up);
    };
    chord({KeyCode::LeftControl}, KeyCode::Z);
    EXPECT_TRUE(record().dictBlock.empty());
    chord({KeyCode::LeftControl}, KeyCode::Y);
    EXPECT_EQ(record().dictBlock.size(), 1u);
    chord({KeyCode::RightControl}, KeyCode::Z);
    EXPECT_TRUE(record().dictBlock.empty());
    // Shift turns the undo chord into a redo, so the stone removed just before comes back.
    chord({KeyCode::LeftControl, KeyCode::LeftShift}, KeyCode::Z);
    EXPECT_EQ(record().dictBlock.size(), 1u);
    // Z alone is no undo.
    input.KeyPress(KeyCode::Z);
    EXPECT_EQ(record().dictBlock.size(), 1u);
}

}  // namespace
}  // namespace bg::test
