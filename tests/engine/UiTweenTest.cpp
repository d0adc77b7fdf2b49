// Tweens of rectangles: easing curves, unscaled time, completion and update calls, punch rotation,
// and tweens that end with their object.
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace bg {
namespace {

TEST(UiTween, EasingCurvesStartAtZeroEndAtOneAndBendAsNamed) {
    // The cubic values follow from t * t * t: 0.25 gives 0.015625, and the curve out is its
    // mirror, 1 - 0.75 cubed = 1 - 0.421875. The sine curve is (1 - cos(pi * t)) / 2, which passes
    // through 0.5 halfway.
    const struct {
        Ease ease;
        float quarter, half;  // values at t = 0.25 and 0.5
    } cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 1 - 0.421875f, 0.875f},
        {Ease::InOutSine, 0.5f * (1 - std::cos(Mathf::PI / 4)), 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0) << EnumName(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1) << EnumName(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5) << EnumName(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5) << EnumName(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 2), 1) << "times past the end are the end";
    }
}

class UiTweenTest : public ::testing::Test {
protected:
    test::TestWorld world;
    // The rectangle has no canvas above it; the tweens here work on its values without one.
    RectTransform* rect = SceneObject::Create("Rect")->AddComponent<RectTransform>();
};

TEST_F(UiTweenTest, ATweenRunsInRealTimeEvenWhileTheGameIsPaused) {
    // Game time stands still from here on, so any movement below must come from unscaled time.
    Time::setTimeScale(0);
    int updates = 0, completions = 0;
    Tween::AnchorPos(*rect, {100, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] {
            ++completions;
            // The check runs inside the callback, because the order of the two would not show once
            // the step is over.
            EXPECT_EQ(rect->anchoredPosition(), Vector2(100, 0)) << "the end value is in place first";
        });
    // Four frames of 0.0625 s make half of the 0.5 s tween, so x is at 50. The frame length is
    // exact in binary, so the sums carry no rounding error.
    world.Step(0.25, 0.0625);
    EXPECT_NEAR(rect->anchoredPosition().x, 50, 1e-3);
    EXPECT_EQ(completions, 0);
    world.Step(0.5, 0.0625);
    EXPECT_EQ(completions, 1);
    // Twelve frames have passed, but the tween ended with the eighth and the other four no longer
    // call it.
    EXPECT_EQ(updates, 8) << "one per frame, the last included";
    EXPECT_EQ(Tween::ActiveCount(*rect), 0);
}

TEST_F(UiTweenTest, ScaleTweensEaseAndKillingStopsThemWithOrWithoutTheEnd) {
    rect->transform().setLocalScale({0.5f, 0.5f, 1});
    Tweener& t = Tween::Scale(*rect, {1, 1, 1}, 1).SetEase(Ease::OutCubic);
    world.Step(0.5, 0.1);
    // At half time the curve is at 0.875, so the scale has gone from 0.5 to 0.5 + 0.5 * 0.875 =
    // 0.9375.
    EXPECT_NEAR(rect->transform().localScale().x, 0.5f + 0.5f * 0.875f, 1e-4);
    bool done = false;
    t.OnComplete([&] { done = true; });
    // Killing without an argument drops the tween where it stands: neither the end value nor the
    // completion call follows.
    t.Kill();
    world.Step(1, 0.1);
    EXPECT_FALSE(done);
    EXPECT_NEAR(rect->transform().localScale().x, 0.9375f, 1e-4) << "left where it was";

    // With true, the end value is set and the completion runs within the call, before any further
    // frame.
    Tween::Scale(*rect, {2, 2, 2}, 1).OnComplete([&] { done = true; }).Kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(rect->transform().localScale(), Vector3(2, 2, 2));
}

TEST_F(UiTweenTest, APunchShakesTheRotationAndReturnsToTheStart) {
    Tween::PunchRotation(*rect, {0, 0, 15}, 1, 5, 1);
    float most = 0, least = 0;
    // The frames have to outlast the punch, because the rotation is compared with its start
    // afterwards.
    for (int i = 0; i < 70; ++i) {
        world.StepFrames(1);
        float z = rect->transform().localEulerAngles().z;
        // Angles come back between 0 and 360, so a swing to -8 reads as 352 and has to be folded
        // back.
        if (z > 180) z -= 360;
        most = std::max(most, z);
        least = std::min(least, z);
    }
    EXPECT_GT(most, 10);
    EXPECT_LT(least, -8) << "an elastic swing goes back past the start";
    EXPECT_LE(most, 15.001f);
    EXPECT_EQ(rect->transform().localRotation(), Quaternion::identity);
}

TEST_F(UiTweenTest, TweensWaitWhileTheirObjectIsInactiveAndEndWithIt) {
    bool done = false;
    Tween::AnchorPos(*rect, {10, 0}, 0.1f).OnComplete([&] { done = true; });
    rect->gameObject().SetActive(false);
    // A whole second passes for a tween of 0.1 s. It does not finish while the object is inactive,
    // but it is not dropped either and completes once the object is active again.
    world.Step(1);
    EXPECT_FALSE(done);
    rect->gameObject().SetActive(true);
    world.Step(0.2);
    EXPECT_TRUE(done);

    done = false;
    Tween::AnchorPos(*rect, {20, 0}, 0.1f).OnComplete([&] { done = true; });
    world.engine().DestroyImmediate(&rect->gameObject());
    world.Step(1);
    EXPECT_FALSE(done) << "no completion for a destroyed object";
}

TEST_F(UiTweenTest, ACompletionMayDestroyTheObjectOrStartTheNextTween) {
    // The first completion starts a tween on the same rectangle, and the second destroys the
    // object while the tweens are being stepped. Stepping has to cope with both changes.
    Tween::AnchorPos(*rect, {10, 0}, 0.1f).OnComplete([this] {
        Tween::AnchorPos(*rect, {0, 0}, 0.1f).OnComplete([this] {
            world.engine().DestroyImmediate(&rect->gameObject());
        });
    });
    // `rect` is left dangling once the object is destroyed, so the check goes through a reference
    // that turns false instead.
    const Ref<RectTransform> ref(rect);
    world.Step(0.5);
    EXPECT_FALSE(ref) << "the second tween ran and its completion destroyed the object mid-step";
}

}  // namespace
}  // namespace bg
