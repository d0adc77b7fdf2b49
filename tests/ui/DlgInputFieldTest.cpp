// The text box: typed text reaches the OK action once the box has closed, an empty text is
// refused with the box left open, and Cancel, the close button and Return do what they say.
#include "ui/DlgInputField.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameDialogFixture.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

// Opens the text box with actions that write into the fixture: one stores the text handed to OK,
// the other counts cancels. The tests type through simulated keys, leave the box by a button or by
// Return, and then read both records and whether the box is still open. Checking both shows that
// the chosen way out ran its action and the other did not.
class DlgInputFieldTest : public test::GameDialogFixture {
protected:
    DlgInputField* Ask(const std::string& text = {}) {
        DlgInputField* dlg = DlgInputField::Ask(
            "Room name", "Players nearby see it.", [this](const std::string& t) { accepted = t; },
            [this] { ++cancelled; }, text);
        EXPECT_NE(dlg, nullptr);
        world.StepFrames(1);
        return dlg;
    }
    static bool IsOpen() { return UIManager::Instance().GetDialog<DlgInputField>() != nullptr; }

    // Optional, so that an action that never ran differs from one that ran with an empty text.
    std::optional<std::string> accepted;
    int cancelled = 0;
};

TEST_F(DlgInputFieldTest, TypedTextGoesToTheOkActionWithoutAClickOnTheField) {
    DlgInputField* dlg = Ask();
    EXPECT_EQ(TextOf(dlg, "Title"), "Room name");
    EXPECT_EQ(TextOf(dlg, "Hint"), "Players nearby see it.");
    input.Type("Ann's room");
    ClickOn(dlg, "BtnOK");
    EXPECT_EQ(accepted, "Ann's room");
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(IsOpen());
}

TEST_F(DlgInputFieldTest, AnEmptyTextIsRefusedAndTheBoxStaysOpen) {
    DlgInputField* dlg = Ask();
    ClickOn(dlg, "BtnOK");
    // Return is tried as well as the button, so neither way gets an empty text through.
    input.KeyPress(KeyCode::Return);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(IsOpen());

    // A text given to start with, erased, is empty too.
    dlg = Ask("x");
    // One backspace removes the single starting character and leaves the field empty.
    input.KeyPress(KeyCode::Backspace);
    ClickOn(dlg, "BtnOK");
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(IsOpen());
}

TEST_F(DlgInputFieldTest, ReturnAcceptsTheStartingTextAsEdited) {
    Ask("castle");
    // The key is added behind the starting text and does not replace it: "castle" becomes
    // "castle2".
    input.Type("2");
    input.KeyPress(KeyCode::Return);
    EXPECT_EQ(accepted, "castle2");
    EXPECT_FALSE(IsOpen());
}

class DlgInputFieldCancelTest : public DlgInputFieldTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(DlgInputFieldCancelTest, ClosesAndRunsTheCancelActionOnly) {
    // Starts with a text that OK would accept, so that an unset result is due to the cancelling
    // and not to the refusal of an empty text.
    DlgInputField* dlg = Ask("kept");
    ClickOn(dlg, GetParam());
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Buttons, DlgInputFieldCancelTest, ::testing::Values("BtnCancel", "BtnClose"));

TEST_F(DlgInputFieldTest, AnOkActionMayAskAgainAndANullCancelIsFine) {
    DlgInputField* dlg = DlgInputField::Ask(
        "Save as", "",
        [](const std::string&) {
            // Asks again from inside the OK action, this time with both actions null.
            DlgInputField::Ask("Name taken", "Choose another name.", nullptr, nullptr);
        },
        nullptr, "castle");
    ASSERT_NE(dlg, nullptr);
    world.StepFrames(1);
    ClickOn(dlg, "BtnOK");
    DlgInputField* again = UIManager::Instance().GetDialog<DlgInputField>();
    ASSERT_NE(again, nullptr) << "the second box opened after the first closed";
    EXPECT_EQ(TextOf(again, "Title"), "Name taken");
    // The first box's starting text, "castle", must not carry over into the second.
    EXPECT_EQ(again->text(), "");
    // With a null cancel action the click just closes the box.
    ClickOn(again, "BtnCancel");
    EXPECT_FALSE(IsOpen());
}

}  // namespace
}  // namespace bg
