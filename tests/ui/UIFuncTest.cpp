// Rectangle placement and the zoom and fly animations.
#include "ui/UIFunc.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/SceneObject.h"

namespace bg {
namespace {

// Places rectangles with known anchors, pivots and sizes on the fixture's canvas and compares what
// UIFunc does to them with positions worked out by hand. The placement tests check the result at
// once. The animation tests step the world to a point inside the animation and then past its end,
// counting the finish callbacks in one running total.
class UIFuncTest : public test::DialogFixture {
protected:
    // Both anchors get the same point, so the size delta is the full size of the rectangle and the
    // anchored position is the offset of its pivot from that point. Without a parent it goes on
    // the canvas.
    RectTransform* Add(Vector2 anchor, Vector2 pivot, Vector2 anchored, Vector2 size,
                       Transform* parent = nullptr) {
        auto* rt = SceneObject::Create("Rect", parent ? parent : &canvas->transform())
                       ->AddComponent<RectTransform>();
        rt->setAnchorMin(anchor);
        rt->setAnchorMax(anchor);
        rt->setPivot(pivot);
        rt->setAnchoredPosition(anchored);
        rt->setSizeDelta(size);
        return rt;
    }
};

// Moving the pivot must be made up for in the anchored position. For a 200 x 100 rectangle, going
// from the centre to (0, 0) moves the pivot by (-100, -50), so (10, 20) becomes (-90, -30) while
// the screen corners stay put.
TEST_F(UIFuncTest, SetPivotKeepsTheRectangleWhereItIs) {
    const struct {
        Vector2 pivot, anchored;
    } cases[] = {{{0, 0}, {-90, -30}}, {{1, 1}, {110, 70}}, {{0.5f, 0.5f}, {10, 20}}, {{0, 1}, {-90, 70}}};
    for (const auto& c : cases) {
        RectTransform* rt = Add({0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100});
        const auto before = RectTransformUtility::ScreenCorners(*rt);
        UIFunc::SetPivot(rt, c.pivot);
        EXPECT_EQ(rt->pivot(), c.pivot);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.pivot;
        EXPECT_EQ(RectTransformUtility::ScreenCorners(*rt), before) << c.pivot;
        UIFunc::ChangePivot(rt, {0.5f, 0.5f});
        EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20)) << "and back";
    }
}

// The expected position is target + (pivot - customPivot) * size * scale. In the second case x is
// 0 + (0.5 - 1) * 200 * 2 = -200, and in the last one 10 + (1 - 0) * 200 * 0.5 = 110.
TEST_F(UIFuncTest, SetRectLayoutPosPutsAChosenPointOfTheRectangleAtAPosition) {
    const struct {
        Vector2 pivot, scale, customPivot, target, anchored;
    } cases[] = {
        {{0.5f, 0.5f}, {1, 1}, {0, 0}, {0, 0}, {100, 50}},
        {{0.5f, 0.5f}, {2, 1}, {1, 1}, {0, 0}, {-200, -50}},
        {{0, 0}, {1, 1}, {0.5f, 1}, {30, 40}, {-70, -60}},
        {{1, 0}, {0.5f, 0.5f}, {0, 0.5f}, {10, 10}, {110, -15}},
    };
    for (const auto& c : cases) {
        RectTransform* rt = Add({0.5f, 0.5f}, c.pivot, {0, 0}, {200, 100});
        rt->transform().setLocalScale({c.scale.x, c.scale.y, 1});
        UIFunc::SetRectLayoutPos(rt, c.customPivot, c.target);
        EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.customPivot;
        EXPECT_EQ(UIFunc::GetRectLayoutPos(rt, c.customPivot), c.target) << "the inverse";
        // The chosen point really stands there: the canvas's centre is its anchor.
        const Rect r = rt->rect();
        // Turns the fraction customPivot into a point in the rectangle's own space and maps it to
        // the screen, which checks the placement without relying on GetRectLayoutPos.
        const Vector2 point =
            rt->localToScreen().Apply({r.x + c.customPivot.x * r.width, r.y + c.customPivot.y * r.height});
        EXPECT_EQ(point, At(c.target.x, c.target.y)) << c.customPivot;
    }
}

TEST_F(UIFuncTest, SetAnchorPositionTurnsScreenPixelsIntoCanvasUnits) {
    // The screen is half the canvas's 1920 x 1080 units in each direction, so every pixel counts
    // for two units and (100, 50) becomes (200, 100).
    Screen::SetSize(960, 540);
    RectTransform* rt = Add({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    UIFunc::SetAnchorPosition(rt, {100, 50});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(200, 100));
    auto* loose = SceneObject::Create("Loose")->AddComponent<RectTransform>();
    UIFunc::SetAnchorPosition(loose, {100, 50});
    EXPECT_EQ(loose->anchoredPosition(), Vector2(100, 50)) << "no canvas: unchanged";
}

// The rectangle is pushed out along one axis and keeps its other coordinate. With a centred anchor
// and pivot, UP is 1080 / 2 + 400 / 2 = 740 and LEFT is -(1920 / 2 + 600 / 2) = -1260. With both
// at the top left corner, UP is just the height, 400, and RIGHT the canvas width, 1920.
TEST_F(UIFuncTest, OutsidePositionsTouchTheScreenEdgeFromBeyond) {
    using D = UIFunc::DIRECTION;
    const struct {
        Vector2 screen, anchor, pivot;
        D direction;
        Vector2 expected;
    } cases[] = {
        {{1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, D::UP, {100, 740}},
        {{1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, D::DOWN, {100, -740}},
        {{1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, D::LEFT, {-1260, 50}},
        {{1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, D::RIGHT, {1260, 50}},
        {{960, 540}, {0.5f, 0.5f}, {0.5f, 0.5f}, D::UP, {100, 740}},  // the same at any resolution
        {{1920, 1080}, {0, 1}, {0, 1}, D::UP, {100, 400}},
        {{1920, 1080}, {0, 1}, {0, 1}, D::RIGHT, {1920, 50}},
    };
    for (const auto& c : cases) {
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        RectTransform* rt = Add(c.anchor, c.pivot, {100, 50}, {600, 400});
        Vector2 pos;
        ASSERT_TRUE(UIFunc::GetOutsideScreenPos(rt, c.direction, pos)) << EnumName(c.direction);
        EXPECT_EQ(pos, c.expected) << EnumName(c.direction) << " " << c.anchor;
    }
    // Starts away from zero so that the check below shows a failed call resets the output.
    Vector2 pos{1, 1};
    auto* loose = SceneObject::Create("Loose")->AddComponent<RectTransform>();
    EXPECT_FALSE(UIFunc::GetOutsideScreenPos(loose, D::UP, pos));
    EXPECT_EQ(pos, Vector2::zero);
    auto* outsideCanvas = SceneObject::Create("Parent")->AddComponent<RectTransform>();
    EXPECT_FALSE(UIFunc::GetOutsideScreenPos(
        Add({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1, 1}, &outsideCanvas->transform()), D::UP, pos))
        << "a parent rectangle but no canvas";
    // This one has a canvas, so it is the missing direction that makes the call fail.
    EXPECT_FALSE(UIFunc::GetOutsideScreenPos(Add({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1, 1}), D::NONE, pos));
}

TEST_F(UIFuncTest, ZoomsScaleAroundTheCentreAndRestoreThePlacement) {
    RectTransform* rt = Add({0.5f, 0.5f}, {0, 0}, {10, 20}, {200, 100});
    rt->gameObject().SetActive(false);
    int finished = 0;
    UIFunc::ZoomIn(
        rt, 0.4f, [&] { ++finished; }, Ease::InOutSine);
    EXPECT_TRUE(rt->gameObject().activeSelf());
    EXPECT_EQ(rt->pivot(), Vector2(0.5f, 0.5f)) << "scaled around its centre meanwhile";
    world.Step(0.2);
    // Halfway through, InOutSine has covered half the way from 0.01 to 1: 0.01 + 0.99 * 0.5 =
    // 0.505.
    EXPECT_NEAR(rt->transform().localScale().x, 0.505f, 1e-3);
    world.Step(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(rt->pivot(), Vector2(0, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rt->transform().localScale(), Vector3::one);

    // Zooming out hides the object at its end, and only then may the scale return to one without
    // the rectangle flashing up at full size.
    UIFunc::ZoomOut(
        rt, 0.4f, [&] { ++finished; }, Ease::OutCubic);
    world.Step(0.5);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(rt->gameObject().activeSelf());
    EXPECT_EQ(rt->transform().localScale(), Vector3::one) << "ready to be shown again";
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 20));

    // Starts from the object the last zoom left hidden, so it has to activate it as well.
    UIFunc::ZoomOut2Normal(
        rt, 1.5f, 0.4f, [&] { ++finished; }, Ease::Linear);
    EXPECT_TRUE(rt->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(rt->transform().localScale().x, 1.5f);
    world.Step(0.5);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(rt->transform().localScale(), Vector3::one);

    UIFunc::ZoomIn(
        nullptr, 0.4f, [&] { ++finished; }, Ease::Linear);
    EXPECT_EQ(finished, 4) << "nothing to zoom: finished at once";
}

TEST_F(UIFuncTest, FlightsComeInFromAndGoOutBeyondAnEdge) {
    RectTransform* rt = Add({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {600, 400});
    int finished = 0, updates = 0;
    EXPECT_TRUE(UIFunc::FlyIn(
        rt, UIFunc::DIRECTION::UP, 0.4f, Ease::OutCubic, [&] { ++finished; }, [&] { ++updates; }));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 740)) << "starts just above the screen";
    world.Step(0.5);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 50));
    EXPECT_EQ(finished, 1);
    // At 60 frames a second, 0.4 seconds make 24 updates.
    EXPECT_GE(updates, 24);

    EXPECT_TRUE(UIFunc::FlyOut(rt, UIFunc::DIRECTION::RIGHT, 0.4f, Ease::InCubic, [&] { ++finished; }));
    world.Step(0.2);
    EXPECT_GT(rt->anchoredPosition().x, 100);
    world.Step(0.3);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(rt->gameObject().activeSelf());
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 50)) << "back home, hidden";

    auto* loose = SceneObject::Create("Loose")->AddComponent<RectTransform>();
    // A flight that cannot start returns false but still calls the finish callback before
    // returning, so a caller waiting for it is not left hanging.
    EXPECT_FALSE(UIFunc::FlyOut(loose, UIFunc::DIRECTION::UP, 0.4f, Ease::InCubic, [&] { ++finished; }));
    EXPECT_EQ(finished, 3) << "no parent rectangle: finished at once";
    EXPECT_FALSE(UIFunc::FlyIn(
        loose, UIFunc::DIRECTION::UP, 0.4f, Ease::InCubic, [&] { ++finished; }, nullptr));
    EXPECT_EQ(finished, 4);
}

}  // namespace
}  // namespace bg
