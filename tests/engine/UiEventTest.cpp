// Pointer events: which object a press, click or drag reaches, the focused object, and the looks of
// controls in their states; with the mouse and with touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "UiInput.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace bg {
namespace {

// Records every pointer event its object gets.
class EventProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // The probe notes each call in `seen` under a short name, so one vector comparison checks
    // which events came and in what order. An event that is missing, extra or out of turn fails
    // the same way.
    void OnPointerDown(PointerEventData&) override { seen.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { seen.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { seen.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { seen.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        seen.push_back("drag");
        // Each drag overwrites the last one, so after a gesture this holds the position of its
        // final drag event.
        lastDrag = e.position;
    }
    void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
    std::vector<std::string> seen;
    Vector2 lastDrag;
};

// A world, simulated input and a canvas for each test. Members are built in declaration order, and
// `input` keeps to `world`, so `world` has to stay first.
class UiEventTest : public ::testing::Test {
protected:
    // The body runs after the member initializers, so the canvas already exists when the screen
    // gets its size. At 1920 by 1080 the canvas scale is 1, and the positions and sizes in these
    // tests are also screen pixels.
    UiEventTest() { Screen::SetSize(1920, 1080); }

    template <typename T>
    T* AddWidget(Transform& parent, const std::string& name, Vector2 anchored, Vector2 size) {
        // The component goes on last, when the object already has its rectangle and its image.
        return test::AddUiWidget(parent, name, anchored, size)->AddComponent<T>();
    }
    // A button that counts its clicks.
    Button* AddButton(const std::string& name, Vector2 anchored, int& clicks) {
        Button* b = AddWidget<Button>(canvas->transform(), name, anchored, {200, 100});
        // The counter is captured by reference, so it has to outlive the last click on the button.
        // The tests keep it as a local next to the button.
        b->onClick += Delegate<void()>::Lambda([&clicks] { ++clicks; });
        return b;
    }
    static Vector2 At(float x, float y) { return test::ScreenAt(x, y); }

    test::TestWorld world;
    test::UiInput input{world};
    Canvas* canvas = Canvas::Create("Canvas");
};

// The cases run on the same two buttons and build on each other: each `arrange` changes what the
// previous case left behind, so their order matters.
TEST_F(UiEventTest, AClickReachesTheTopmostWidgetThatTakesHits) {
    int lower = 0, upper = 0;
    Button* bottom = AddButton("Bottom", Vector2(0, 0), lower);
    Button* top = AddButton("Top", Vector2(100, 0), upper);
    // The buttons are 200 wide, so Bottom covers x from -100 to 100 and Top from 0 to 200. The
    // point at 50 lies in both, and stacking alone decides which one is hit.
    const Vector2 overlap = At(50, 0);
    const struct {
        const char* what;
        std::function<void()> arrange;
        int lowerClicks, upperClicks;
    } cases[] = {
        {"the later sibling is on top", [] {}, 0, 1},
        {"raised, the other is on top", [&] { bottom->transform().SetAsLastSibling(); }, 1, 0},
        {"a graphic that takes no hits lets them through",
         [&] {
             // The previous case raised Bottom. Top goes back above it first, otherwise Bottom
             // would get the click whether or not Top takes hits.
             top->transform().SetAsLastSibling();
             top->GetComponent<Image>()->setRaycastTarget(false);
         },
         1, 0},
        {"a control that is not interactable still covers what is below",
         [&] {
             // Top must take hits again, or the click would pass through it as in the case before
             // and show nothing about interactability.
             top->GetComponent<Image>()->setRaycastTarget(true);
             top->setInteractable(false);
         },
         0, 0},
        {"an inactive one does not", [&] { top->gameObject().SetActive(false); }, 1, 0},
    };
    for (const auto& c : cases) {
        // The counters restart for each case, so the expected numbers are the clicks of this case
        // alone.
        lower = upper = 0;
        c.arrange();
        input.Click(overlap);
        EXPECT_EQ(lower, c.lowerClicks) << c.what;
        EXPECT_EQ(upper, c.upperClicks) << c.what;
    }
}

TEST_F(UiEventTest, AClickOnALabelReachesTheButtonAndATouchWorksAsTheMouse) {
    int clicks = 0;
    Button* button = AddButton("Button", Vector2(0, 0), clicks);
    // The label is a child of the button and has no click handler of its own, so a click at its
    // centre has to count for the button.
    SceneObject* label = SceneObject::Create("Label", &button->transform());
    label->AddComponent<RectTransform>()->setSizeDelta({100, 40});
    label->AddComponent<Text>()->setText("OK");
    input.Click(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // Finger 3 lands at (10, 10), still on the label, which reaches 50 across and 20 up from the
    // centre.
    input.Tap(3, At(10, 10));
    EXPECT_EQ(clicks, 2);
    // Two fingers at once, one on the button: only that one clicks.
    input.Frame({test::UiInput::Finger(InputEvent::Type::TouchDown, 0, At(0, 0)),
                 test::UiInput::Finger(InputEvent::Type::TouchDown, 1, At(600, 0))});
    // Both fingers lift in one frame. The second is at 600, far outside the button's half width of
    // 100, so the count rises by one, from 2 to 3.
    input.Frame({test::UiInput::Finger(InputEvent::Type::TouchUp, 0, At(0, 0)),
                 test::UiInput::Finger(InputEvent::Type::TouchUp, 1, At(600, 0))});
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiEventTest, ReleasingElsewhereOrDraggingIsNoClick) {
    // The probe reaches 200 from the centre each way, so a release at 900 is far outside it and
    // one at 100 is still on it.
    EventProbe* probe = AddWidget<EventProbe>(canvas->transform(), "Probe", Vector2(0, 0), {400, 400});
    input.Press(At(0, 0));
    input.Release(At(900, 0));
    // The pointer jumps to 900 in one go, so there is a single drag between begin and up. The
    // probe still gets up and end although the pointer has left it.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}))
        << "released far away: a drag, no click";

    probe->seen.clear();
    // Press and release both fall on the probe here, yet there is no click: having become a drag
    // is enough to rule it out.
    input.Drag(At(0, 0), At(100, 0));
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "drag", "up", "end"}));
    EXPECT_EQ(probe->lastDrag, At(100, 0));

    probe->seen.clear();
    // Two short of the threshold, the movement never becomes a drag, so neither begin nor end is
    // sent and the click goes through.
    input.Drag(At(0, 0), At(EventSystem::kDragThreshold - 2, 0));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "up", "click"})) << "a tremble is still a click";
}

TEST_F(UiEventTest, ADragFromAButtonGoesToTheDragHandlerAboveAndTheButtonLetsGo) {
    EventProbe* list = AddWidget<EventProbe>(canvas->transform(), "List", Vector2(0, 0), {600, 600});
    int clicks = 0;
    // The item lies at the centre of the list and is its child. A button handles presses but not
    // drags, so the two kinds of event part ways here.
    Button* item = AddWidget<Button>(list->transform(), "Item", Vector2(0, 0), {200, 100});
    item->onClick += Delegate<void()>::Lambda([&clicks] { ++clicks; });
    input.Press(At(0, 0));
    EXPECT_EQ(item->currentState(), Selectable::State::Pressed);
    // 60 up is past the item's half height of 50 but well inside the list.
    input.MoveTo(At(0, 60));
    EXPECT_EQ(item->currentState(), Selectable::State::Normal) << "the drag took the press away";
    input.Release(At(0, 60));
    EXPECT_EQ(clicks, 0);
    // No down or up appears: the button took the press, although the list handles presses too. The
    // list hears about the drag alone.
    EXPECT_EQ(list->seen, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(UiEventTest, PressingAControlFocusesItAndPressingElsewhereTakesTheFocus) {
    int clicks = 0;
    // Both buttons share one counter, which is never checked; this test is about the focus.
    Button* a = AddButton("A", Vector2(-400, 0), clicks);
    Button* b = AddButton("B", Vector2(400, 0), clicks);
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr) << "the canvas made one";
    input.Click(At(-400, 0));
    EXPECT_EQ(events->currentSelectedGameObject(), &a->gameObject());
    input.Click(At(400, 0));
    EXPECT_EQ(events->currentSelectedGameObject(), &b->gameObject());
    // Nothing lies at (0, 400), so the press clears the focus. The next step relies on this:
    // starting from null, a focus wrongly given to B would show.
    input.Click(At(0, 400));
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    b->setInteractable(false);
    input.Click(At(400, 0));
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr)
        << "a control that is not interactable takes no focus";
}

TEST_F(UiEventTest, ControlsTintTheirGraphicByState) {
    int clicks = 0;
    Button* button = AddButton("Button", Vector2(0, 0), clicks);
    const Color normal(1, 0.5f, 0.1f), hover(1, 0.7f, 0.4f), pressed(0.7f, 0.3f, 0),
        disabled(0.5f, 0.5f, 0.6f);
    button->SetColors(normal, hover, pressed, disabled);
    // The pointer is taken once and read after each step, since the tint changes on the same
    // graphic.
    const Graphic* g = button->targetGraphic();
    EXPECT_EQ(g->tint(), normal);
    input.MoveTo(At(0, 0));
    EXPECT_EQ(g->tint(), hover);
    input.Press(At(0, 0));
    EXPECT_EQ(g->tint(), pressed);
    // The pointer is still over the button after the release, so the tint falls back to hover and
    // not to normal.
    input.Release(At(0, 0));
    EXPECT_EQ(g->tint(), hover);
    input.MoveTo(At(800, 0));
    EXPECT_EQ(g->tint(), normal);
    button->setInteractable(false);
    EXPECT_EQ(g->tint(), disabled);
    // What is drawn is the graphic's colour multiplied by the tint. With white the product is the
    // disabled colour itself.
    EXPECT_EQ(g->drawColor(), Color::white * disabled);
}

}  // namespace
}  // namespace bg
