// Toggles and their groups, sliders, drop-downs, input fields and scroll views, driven by pointers,
// keys and text input as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "UiInput.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace bg {
namespace {

// The tests build each control from plain objects, add the control's component to the finished
// object, and then drive it through simulated input. They check its value, what it shows and the
// calls it makes.
class UiWidgetsTest : public ::testing::Test {
protected:
    UiWidgetsTest() { Screen::SetSize(1920, 1080); }

    // An object with a rectangle (and an image that takes hits) under `parent`, not yet awake when
    // `parent` is inactive.
    SceneObject* Add(Transform& parent, const std::string& name, Vector2 anchored, Vector2 size) {
        return test::AddUiWidget(parent, name, anchored, size);
    }
    static Vector2 At(float x, float y) { return test::ScreenAt(x, y); }

    // The world comes first because the input is tied to it and the canvas is created after it.
    test::TestWorld world;
    test::UiInput input{world};
    Canvas* canvas = Canvas::Create("Canvas");
};

TEST_F(UiWidgetsTest, TogglesOfAGroupAreExclusiveAndTheLastOneStaysOn) {
    SceneObject* box = Add(canvas->transform(), "Group", {0, 0}, {1000, 200});
    auto* group = box->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // The three toggles are centred at x = -300, 0 and 300. Each is 200 wide, so they do not
        // overlap.
        SceneObject* go =
            Add(box->transform(), "Toggle" + std::to_string(i), {-300.0f + 300 * i, 0}, {200, 100});
        // The mark lies on the toggle's centre, where the clicks go. It takes no hits, so they
        // land on the toggle's own image.
        Add(go->transform(), "Checkmark", {0, 0}, {40, 40})->GetComponent<Image>()->setRaycastTarget(false);
        auto* t = go->AddComponent<Toggle>();
        t->setGroup(group);
        // Each change is noted as the toggle's number with + for on and - for off, and the shared
        // list keeps the order across toggles. `i` is copied, since the loop moves on.
        t->onValueChanged += Delegate<void(bool)>::Lambda(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    input.Click(At(-300, 0));
    input.Click(At(0, 0));
    // The toggle that was on goes off before the new one reports on, so a listener does not hear
    // of two being on at once.
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "1+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[1]});
    EXPECT_TRUE(toggles[1]->transform().Find("Checkmark")->gameObject().GetComponent<Image>()->enabled());
    EXPECT_FALSE(toggles[0]->transform().Find("Checkmark")->gameObject().GetComponent<Image>()->enabled());

    input.Click(At(0, 0));
    EXPECT_TRUE(toggles[1]->isOn()) << "the group keeps one on";
    // The group now permits having none on, so the same click that was refused above turns the
    // toggle off.
    group->setAllowSwitchOff(true);
    input.Click(At(0, 0));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiWidgetsTest, ASliderFollowsThePointerAndClampsAndRoundsValuesFromCode) {
    SceneObject* go = Add(canvas->transform(), "Slider", {0, 0}, {1000, 60});
    // Fill and handle are in place before the slider is added. The slider moves them through their
    // anchors, which are what the checks below read.
    SceneObject* fill = Add(go->transform(), "Fill", {0, 0}, {0, 0});
    SceneObject* handle = Add(go->transform(), "Handle", {0, 0}, {60, 60});
    auto* slider = go->AddComponent<Slider>();
    slider->setMaxValue(10);
    std::vector<float> heard;
    slider->onValueChanged += Delegate<void(float)>::Lambda([&heard](float v) { heard.push_back(v); });

    // The slider spans x from -500 to 500, so -250 is a quarter of the way and gives 2.5 out of
    // 10. The press alone sets the value, without a drag.
    input.Press(At(-250, 0));  // a quarter along
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4);
    input.MoveTo(At(250, 0));
    input.MoveTo(At(2000, 0));
    input.Release(At(2000, 0));
    EXPECT_FLOAT_EQ(slider->value(), 10) << "dragged past the end";
    // The three values are 2.5, 7.5 and 10. The release at the same spot adds no fourth, as
    // nothing changed.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[1], 7.5f, 1e-4);
    // The fill's right anchor is the value as a share of the range, so at the maximum it stands at
    // 1.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 1);

    slider->setValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMin().x, 0);
    slider->setWholeNumbers(true);
    // With whole numbers on, 3.5 rounds up to 4.
    slider->setValue(3.5f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    heard.clear();
    // The value changes but the listener hears nothing. The share is then 6 / 10 = 0.6.
    slider->SetValueWithoutNotify(6);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.6f);
}

TEST_F(UiWidgetsTest, ADropdownListsItsOptionsAndAPickClosesIt) {
    SceneObject* go = Add(canvas->transform(), "Dropdown", {0, 200}, {400, 80});
    SceneObject* label = SceneObject::Create("Label", &go->transform());
    label->AddComponent<RectTransform>()->setSizeDelta({300, 60});
    label->AddComponent<Text>();
    auto* dropdown = go->AddComponent<Dropdown>();
    dropdown->AddOptions({"Easy", "Normal", "Hard"});
    // Adding options to an empty drop-down shows the first of them, without a pick.
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Easy");
    // -1 is no option's index, so any other value shows that the event has come.
    int heard = -1;
    dropdown->onValueChanged += Delegate<void(int)>::Lambda([&heard](int v) { heard = v; });

    input.Click(At(0, 200));
    ASSERT_TRUE(dropdown->isExpanded());
    // Entries of the dropdown's height hang below it: the third one's centre is 2.5 heights down.
    input.Click(At(0, 200 - 40 - 80 * 2.5f));
    // The click above was at y = 200 - 40 - 200 = -40: from the centre down half the control, then
    // two and a half entries.
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Hard");

    input.Click(At(0, 200));
    ASSERT_TRUE(dropdown->isExpanded());
    input.Click(At(700, -400));
    EXPECT_FALSE(dropdown->isExpanded()) << "a click beside the list closes it";
    // Closing this way is not a pick, so the earlier choice stays.
    EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(UiWidgetsTest, AnInputFieldTakesTypedTextWhileFocused) {
    SceneObject* go = Add(canvas->transform(), "Input", {0, 0}, {600, 100});
    SceneObject* textGo = SceneObject::Create("Text", &go->transform());
    textGo->AddComponent<RectTransform>()->setSizeDelta({560, 80});
    auto* shown = textGo->AddComponent<Text>();
    SceneObject* hint = SceneObject::Create("Placeholder", &go->transform());
    hint->AddComponent<RectTransform>();
    hint->AddComponent<Text>()->setText("Name");
    auto* field = go->AddComponent<InputField>();
    // The limit counts characters, not bytes: the text typed below reaches seven characters, which
    // take 13 bytes in UTF-8.
    field->setCharacterLimit(7);
    std::vector<std::string> ended;
    field->onEndEdit +=
        Delegate<void(const std::string&)>::Lambda([&ended](const std::string& s) { ended.push_back(s); });

    // Text typed without the focus is lost, not saved up for when the field gets it.
    input.Type("ignored");
    EXPECT_EQ(field->text(), "") << "not focused";
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_TRUE(hint->GetComponent<Text>()->enabled());

    input.Click(At(0, 0));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive()) << "the platform's text input (and input method) is on";
    EXPECT_FALSE(hint->GetComponent<Text>()->enabled());
    // These are six characters with the space, so one more fits. Of the next input the first
    // character is taken and "ok" is dropped.
    input.Type("Bob 炸弹");
    input.Type("人ok");
    EXPECT_EQ(field->text(), "Bob 炸弹人") << "seven characters, the limit";
    input.KeyPress(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Bob 炸弹") << "a whole character goes, not a byte";
    // Finding the text at position 0 means that the shown text starts with it. While the field is
    // focused a caret may follow, so the two are not compared for equality.
    EXPECT_EQ(shown->text().rfind("Bob 炸弹", 0), 0u);
    input.KeyPress(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(ended, std::vector<std::string>{"Bob 炸弹"});
    EXPECT_EQ(shown->text(), "Bob 炸弹") << "no caret once the edit ends";

    field->setContentType(InputField::ContentType::IntegerNumber);
    // The old text goes first, so that the next check sees nothing but what the new content type
    // lets in.
    field->setText("");
    input.Click(At(0, 0));
    input.Type("-1a2.5");
    // The letter and the point are left out one by one and the rest is kept, so "-1a2.5" becomes
    // "-125".
    EXPECT_EQ(field->text(), "-125");
    input.Click(At(0, 400));
    EXPECT_EQ(ended.back(), "-125") << "pressing elsewhere ends the edit too";
}

TEST_F(UiWidgetsTest, AScrollViewDragsAndWheelsItsContentWithinTheViewport) {
    SceneObject* view = Add(canvas->transform(), "View", {0, 0}, {400, 300});
    view->AddComponent<RectMask2D>();
    SceneObject* content = SceneObject::Create("Content", &view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    // The content hangs from the top edge of the view, as wide as the view, with its pivot on its
    // own top edge. Its anchored y is therefore the distance scrolled: 0 at the top, growing as
    // the content moves up.
    crt->setAnchorMin({0, 1});
    crt->setAnchorMax({1, 1});
    crt->setPivot({0.5f, 1});
    crt->setSizeDelta({0, 0});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    // The content takes its height from its rows: ten of 100 make 1000.
    list->setFitContentHeight(true);
    for (int i = 0; i < 10; ++i)
        Add(content->transform(), "Row", {0, 0}, {0, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The layout needs a frame to give the content its height. Before that there is nothing to
    // scroll.
    world.StepFrames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";

    // The whole 200 of the drag counts, including the first stretch before it was recognised as a
    // drag.
    input.Drag(At(0, -100), At(0, 100));
    EXPECT_NEAR(crt->anchoredPosition().y, 200, 1e-3) << "the content follows the pointer";
    // The view reaches 150 up and down, so 140 keeps the pointer inside it. The drag adds 280 to
    // the 200 from before.
    input.Drag(At(0, -140), At(0, 140), 8);
    EXPECT_NEAR(crt->anchoredPosition().y, 480, 1e-3);
    // Another 280 would make 760, but the content stops at 1000 - 300 = 700, where its lower edge
    // meets the view's.
    input.Drag(At(0, -140), At(0, 140), 8);
    EXPECT_NEAR(crt->anchoredPosition().y, 700, 1e-3) << "no further than its end: 1000 of rows in 300";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);

    // The wheel acts on what is under the pointer, so the mouse is placed over the view first.
    input.Frame({test::UiInput::Mouse(InputEvent::Type::MouseMove, At(0, 0))});
    InputEvent wheel;
    wheel.type = InputEvent::Type::MouseWheel;
    // Two steps of the wheel move the content by 120, which is 60 for each.
    wheel.value = 2;
    input.Frame({wheel});
    EXPECT_NEAR(crt->anchoredPosition().y, 700 - 120, 1e-3) << "the wheel up shows what is above";
    scroll->setVerticalNormalizedPosition(1);
    EXPECT_NEAR(crt->anchoredPosition().y, 0, 1e-3);
}

}  // namespace
}  // namespace bg
