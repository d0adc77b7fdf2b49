// A press outside a dialog's background closes it, unless the dialog claims the point.
#include "ui/UIClickOutsideClose.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "ui/UIManager.h"

namespace bg {

// Claims presses on the right half of the screen as its own.
class DlgClaims : public DlgBase, public IClickTarget {
    BG_COMPONENT(DlgClaims)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgClaims"}); }
    bool IsClickTarget(Vector2 mousePosition) override { return mousePosition.x > 960; }
};
BG_REGISTER_COMPONENT(DlgClaims, DlgBase)

namespace {

// Sends presses to one dialog whose template carries UIClickOutsideClose, and checks after each
// release whether UIManager still has it open. Setting m_bRightClose to false is what the
// right-button case depends on.
class UIClickOutsideCloseTest : public test::DialogFixture {
protected:
    UIClickOutsideCloseTest() {
        WriteTemplate("UIPrefabs/DlgClaims", DialogJson("DlgClaims", R"({"type": "DlgClaims"},
                        {"type": "UIClickOutsideClose", "m_uiBackground": ".", "m_bRightClose": false})"));
    }
};

// The order of the cases matters, because one dialog serves them all: the first three must leave
// it open so that the last one, the touch, has something to close.
TEST_F(UIClickOutsideCloseTest, PressesOutsideCloseUnlessClaimedOrNotAskedFor) {
    using T = InputEvent::Type;
    const struct {
        const char* what;
        // At counts from the centre of the screen, so At(400, 300) has x = 960 + 400 = 1360, which
        // DlgClaims claims, while At(-500, 0) has x = 460, which it does not.
        InputEvent press, release;
        bool closes;
    } cases[] = {
        {"inside", test::UiInput::Mouse(T::MouseDown, At(0, 0)), test::UiInput::Mouse(T::MouseUp, At(0, 0)),
         false},
        {"right button, not asked for", test::UiInput::Mouse(T::MouseDown, At(-500, 0), 1),
         test::UiInput::Mouse(T::MouseUp, At(-500, 0), 1), false},
        {"claimed by the dialog", test::UiInput::Mouse(T::MouseDown, At(400, 300)),
         test::UiInput::Mouse(T::MouseUp, At(400, 300)), false},
        {"a touch outside", test::UiInput::Finger(T::TouchDown, 0, At(-500, 300)),
         test::UiInput::Finger(T::TouchUp, 0, At(-500, 300)), true},
    };
    ASSERT_NE(UIManager::Instance().OpenDialog<DlgClaims>(), nullptr);
    for (const auto& c : cases) {
        // Press and release go in separate frames, and the result is checked after the release.
        input.Frame({c.press});
        input.Frame({c.release});
        EXPECT_EQ(UIManager::Instance().GetDialog<DlgClaims>() == nullptr, c.closes) << c.what;
    }
    // The touch has closed the dialog, so the left button needs a new one.
    ASSERT_NE(UIManager::Instance().OpenDialog<DlgClaims>(), nullptr);
    input.Click(At(-500, 0));
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgClaims>(), nullptr) << "the left button";
}

}  // namespace
}  // namespace bg
