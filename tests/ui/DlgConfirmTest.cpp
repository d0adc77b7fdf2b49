// The confirmation box: one box per id, the one-button form centred, and the actions running after
// the box has closed.
#include "ui/DlgConfirm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDialogFixture.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

// Drives confirmation boxes through ShowMessage and finds them again by id through the UI manager.
// Some tests reuse an id to see the open box updated in place, and count the boxes under the
// canvas to catch a second one that a lookup by id would not reveal. The parameterized suite
// follows a click: the box leaves the manager, then its action runs and may open a new box under
// the same id.
class DlgConfirmTest : public test::GameDialogFixture {
protected:
    size_t OpenBoxes() const {
        return canvas->gameObject().GetComponentsInChildren<DlgConfirm>(false).size();
    }
    UIManager& ui = UIManager::Instance();
};

TEST_F(DlgConfirmTest, TheSameIdShowsOneBoxWithTheLatestMessageAndAnotherIdASecondBox) {
    DlgConfirm* first = DlgConfirm::ShowMessage("Save", "first");
    DlgConfirm* again = DlgConfirm::ShowMessage("Save", "second");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(TextOf(first, "Message"), "second");
    EXPECT_EQ(OpenBoxes(), 1u);

    DlgConfirm* other = DlgConfirm::ShowMessage("Quit", "third");
    EXPECT_NE(other, first);
    EXPECT_EQ(OpenBoxes(), 2u);
    // Opening the second box must not write its text into the first.
    EXPECT_EQ(TextOf(first, "Message"), "second");
}

TEST_F(DlgConfirmTest, AnOkBoxCentresItsOnlyButtonAndATwoButtonBoxPutsItBack) {
    DlgConfirm* dlg =
        DlgConfirm::ShowMessage("Ask", "two", DlgConfirmBase::TYPE::OK_CANCEL, nullptr, nullptr);
    // The same id keeps the same box, so this one pointer can be measured again after each
    // ShowMessage below.
    auto* ok = Widget<RectTransform>(dlg, "BtnOK");
    ASSERT_NE(ok, nullptr);
    // Corner 0 is the one with the lowest x and y and corner 2 the one with the highest. If corner
    // 0 lies beyond 960 on the 1920 wide screen, the whole button is right of the middle.
    const auto placed = RectTransformUtility::ScreenCorners(*ok);
    EXPECT_GT(placed[0].x, 960) << "two buttons: OK stands right of the middle";
    EXPECT_TRUE(Shown(dlg, "BtnCancel"));

    DlgConfirm::ShowMessage("Ask", "one");
    EXPECT_FALSE(Shown(dlg, "BtnCancel"));
    EXPECT_EQ(ok->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(ok->anchorMin(), Vector2(0.5f, 0));
    EXPECT_EQ(ok->anchorMax(), Vector2(0.5f, 0));
    const auto centred = RectTransformUtility::ScreenCorners(*ok);
    // The mean of the left and right edges is the button's middle: edges at 860 and 1060, for
    // instance, give 960.
    EXPECT_NEAR((centred[0].x + centred[2].x) / 2, 960, 0.5f);
    EXPECT_NEAR(centred[0].y, placed[0].y, 0.5f) << "its height is kept";

    DlgConfirm::ShowMessage("Ask", "two again", DlgConfirmBase::TYPE::OK_CANCEL, nullptr, nullptr);
    EXPECT_TRUE(Shown(dlg, "BtnCancel"));
    const auto back = RectTransformUtility::ScreenCorners(*ok);
    // Showing the cancel button again is not enough: the centring of OK has to be undone as well,
    // back to the place measured at first.
    EXPECT_NEAR(back[0].x, placed[0].x, 0.5f);
    EXPECT_NEAR(back[0].y, placed[0].y, 0.5f);
}

TEST_F(DlgConfirmTest, CaptionsReplaceTheTemplatesOnlyWhenGiven) {
    DlgConfirm* dlg = DlgConfirm::ShowMessage("Ask", "m", DlgConfirmBase::TYPE::OK_CANCEL, nullptr, nullptr);
    // Labels are addressed by path because both buttons have a child called Label.
    const std::string okCaption = TextOf(dlg, "Panel/BtnOK/Label"),
                      cancelCaption = TextOf(dlg, "Panel/BtnCancel/Label");
    EXPECT_FALSE(okCaption.empty());
    DlgConfirm::ShowMessage("Ask", "m", DlgConfirmBase::TYPE::OK_CANCEL, nullptr, nullptr, "Quit", "");
    EXPECT_EQ(TextOf(dlg, "Panel/BtnOK/Label"), "Quit");
    // Only OK was given a new caption, so the cancel button must still show the text read before.
    EXPECT_EQ(TextOf(dlg, "Panel/BtnCancel/Label"), cancelCaption);
}

// A button to click and the name that its action appends to the list.
struct Press {
    const char* button;
    const char* expected;  // which action runs
};

class DlgConfirmPressTest : public DlgConfirmTest, public ::testing::WithParamInterface<Press> {};

TEST_P(DlgConfirmPressTest, ThePressedButtonsActionRunsOnceTheBoxIsClosed) {
    std::vector<std::string> ran;
    // The name is copied into the inner lambda, since it is a parameter of this factory and is
    // gone when the action runs. The list is held by reference and outlives the box's use of it.
    auto action = [&](const char* name) {
        return [&, name] {
            ran.push_back(name);
            EXPECT_EQ(ui.GetMultiDialog("Ask"), nullptr) << "the box closes before the action";
            // The action may ask again under the same id and gets a box of its own.
            DlgConfirm::ShowMessage("Ask", "next");
        };
    };
    DlgConfirm* dlg = DlgConfirm::ShowMessage("Ask", "sure?", DlgConfirmBase::TYPE::OK_CANCEL, action("ok"),
                                              action("cancel"));
    world.StepFrames(1);
    ClickOn(dlg, GetParam().button);
    // A single entry shows both that the other action stayed silent and that this one did not run
    // twice.
    EXPECT_EQ(ran, std::vector<std::string>{GetParam().expected});

    world.StepFrames(1);
    DlgConfirm* next = ui.GetMultiDialog<DlgConfirm>("Ask");
    ASSERT_NE(next, nullptr);
    // The old pointer is only compared, not followed: the box opened by the action has to be a
    // different object from the closed one.
    EXPECT_NE(next, dlg);
    EXPECT_EQ(TextOf(next, "Message"), "next");
    // The closed box must have left the canvas too, not just the manager's lookup.
    EXPECT_EQ(OpenBoxes(), 1u);
}

// Closing counts as a refusal, so BtnClose expects the cancel action.
INSTANTIATE_TEST_SUITE_P(Buttons, DlgConfirmPressTest,
                         ::testing::Values(Press{"BtnOK", "ok"}, Press{"BtnCancel", "cancel"},
                                           Press{"BtnClose", "cancel"}));

TEST_F(DlgConfirmTest, ABoxWithoutActionsJustCloses) {
    DlgConfirm* dlg = DlgConfirm::ShowMessage("Tip", "hello");
    world.StepFrames(1);
    ClickOn(dlg, "BtnOK");
    EXPECT_EQ(ui.GetMultiDialog("Tip"), nullptr);
}

}  // namespace
}  // namespace bg
