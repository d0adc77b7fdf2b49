// Rectangles: the canvas's scale, placement by anchors, pivot, anchored position and size, and the
// conversion of screen points into a rectangle's coordinates.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace bg {
namespace {

// Each test places rectangles under a canvas, or loose, and compares the result with positions
// worked out by hand in screen pixels, counted from the lower-left corner.
class UiRectTransformTest : public ::testing::Test {
protected:
    // The canvas is created before this body runs, so it has to pick up the size afterwards, as it
    // does when a test changes the size again.
    UiRectTransformTest() { Screen::SetSize(1920, 1080); }

    // Builds a child rectangle from its full set of placement values. `sizeDelta` is added to the
    // span between the anchors: with both anchors at one point it is the size itself, with
    // stretched anchors it is the difference from the parent's size.
    RectTransform* Add(Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 anchored, Vector2 sizeDelta) {
        auto* rt = SceneObject::Create("Rect", &parent)->AddComponent<RectTransform>();
        rt->setAnchorMin(anchorMin);
        rt->setAnchorMax(anchorMax);
        rt->setPivot(pivot);
        rt->setAnchoredPosition(anchored);
        rt->setSizeDelta(sizeDelta);
        return rt;
    }

    test::TestWorld world;
    Canvas* canvas = Canvas::Create("Canvas");
};

TEST_F(UiRectTransformTest, TheCanvasFitsTheReferenceAreaOnEveryScreen) {
    // The scale is the smaller of width / 1920 and height / 1080, and the canvas size is the
    // screen divided by it. For 1080 by 1920 the ratios are 0.5625 and 1.78, so the scale is
    // 0.5625 and the height 1920 / 0.5625 = 3413.33.
    const struct {
        int w, h;
        float scale;
        Vector2 size;
    } cases[] = {
        {1920, 1080, 1, {1920, 1080}},
        {1280, 720, 2.0f / 3, {1920, 1080}},
        {2340, 1080, 1, {2340, 1080}},            // a wide phone: more room across
        {1080, 1920, 0.5625f, {1920, 3413.33f}},  // upright: the width decides
    };
    for (const auto& c : cases) {
        // The same canvas is used for each size, so this also covers a window that changes while
        // the canvas exists.
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        const Rect r = canvas->GetComponent<RectTransform>()->rect();
        EXPECT_NEAR(r.width, c.size.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.size.y, 0.01) << c.w << "x" << c.h;
        // The rectangle is measured from its pivot in the middle, so its left edge is at minus
        // half the width, -960 for a width of 1920.
        EXPECT_NEAR(r.x, -c.size.x / 2, 0.01);
    }
}

TEST_F(UiRectTransformTest, AnchorsPivotPositionAndSizePlaceTheRectangleOnTheScreen) {
    // "top-right corner": the pivot lands 10 left of and 20 below the corner, at (1910, 1060), and
    // the size reaches back from there to (1610, 964). "stretched inset": the size is 1920 - 100
    // by 1080 - 80, centred 10 right of the middle at (970, 540), so the left edge is 970 - 910 =
    // 60.
    const struct {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 lowerLeft, upperRight;  // screen pixels
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}, {960, 540}, {1160, 640}},
        {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {960, 540}, {1160, 640}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 96}, {1610, 964}, {1910, 1060}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
        {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-100, -80}, {60, 40}, {1880, 1040}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 150}, {0, 20}, {1920, 170}},
    };
    for (const auto& c : cases) {
        RectTransform* rt =
            Add(canvas->transform(), c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        // Corner 0 is the lower left and corner 2 the upper right, which together fix a rectangle
        // that is not rotated.
        const auto corners = RectTransformUtility::ScreenCorners(*rt);
        EXPECT_EQ(corners[0], c.lowerLeft) << c.what;
        EXPECT_EQ(corners[2], c.upperRight) << c.what;
    }
    // At half the reference size every pixel measure halves.
    Screen::SetSize(960, 540);
    RectTransform* rt = Add(canvas->transform(), {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 96});
    // The scale is 0.5, so the pivot is at (960 - 5, 540 - 10) = (955, 530) and the size is 150 by
    // 48, which gives (805, 482).
    EXPECT_EQ(RectTransformUtility::ScreenCorners(*rt)[0], Vector2(805, 482));
}

TEST_F(UiRectTransformTest, OffsetsMoveTheEdgesAndKeepTheOthers) {
    RectTransform* parent =
        Add(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 600});
    // The pivot is off centre on purpose: moving one edge then changes size and position by
    // unequal shares, and a mix-up of the two would shift the opposite edge.
    RectTransform* rt = Add(parent->transform(), {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    // The minimum offset is the lower-left corner measured from the lower-left anchor, the maximum
    // offset the same at the upper right. Setting the second must leave the first as it was.
    rt->setOffsetMin({20, 30});
    rt->setOffsetMax({-40, -50});
    const Rect r = rt->rect();
    EXPECT_FLOAT_EQ(r.width, 1000 - 60);
    EXPECT_FLOAT_EQ(r.height, 600 - 80);
    EXPECT_EQ(rt->offsetMin(), Vector2(20, 30));
    EXPECT_EQ(rt->offsetMax(), Vector2(-40, -50));
    const auto corners = RectTransformUtility::ScreenCorners(*rt);
    // The parent is 1000 by 600 around the screen centre, so its corners lie 500 and 300 from
    // (960, 540); the offsets count from there.
    EXPECT_EQ(corners[0], Vector2(960 - 500 + 20, 540 - 300 + 30));
    EXPECT_EQ(corners[2], Vector2(960 + 500 - 40, 540 + 300 - 50));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    // The anchors span the parent's 1000, so a width of 100 needs a size delta of 100 - 1000 =
    // -900.
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -900);
}

TEST_F(UiRectTransformTest, ScreenPointsConvertThroughRotationAndScale) {
    RectTransform* rt =
        Add(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rt->transform().setLocalEulerAngles({0, 0, 90});
    rt->transform().setLocalScale({2, 2, 1});
    // Turned a quarter and doubled: the rectangle stands 200 wide and 400 tall around the centre.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {960 + 90, 540 + 190}));
    // Undoing the turn and the scale takes the offset (190, 90) to (45, -95), beyond the half
    // height of 50. The point before, offset (90, 190), becomes (95, -45) and is inside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {960 + 190, 540 + 90}));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {960, 540 + 100}, local));
    // 100 up on the screen is 50 along the rectangle's own x axis, after the quarter turn and the
    // doubling are undone.
    EXPECT_EQ(local, Vector2(50, 0));

    // With no width left, many local points share one screen point and the conversion cannot be
    // reversed. It has to report failure even for the centre.
    rt->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {960, 540}, local))
        << "a flattened rectangle has no inside";
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {960, 540}));
}

TEST_F(UiRectTransformTest, WithoutAParentRectangleTheParentIsTheScreen) {
    auto* rt = SceneObject::Create("Loose")->AddComponent<RectTransform>();
    rt->setAnchoredPosition({100, 200});
    rt->setSizeDelta({50, 50});
    EXPECT_EQ(rt->parentRect(), nullptr);
    EXPECT_EQ(rt->canvas(), nullptr);
    // The centre sits at pixel (100, 200), counted from the screen's lower-left corner and not
    // from its middle. Half of 50 off each gives (75, 175).
    EXPECT_EQ(RectTransformUtility::ScreenCorners(*rt)[0], Vector2(75, 175));
}

}  // namespace
}  // namespace bg
