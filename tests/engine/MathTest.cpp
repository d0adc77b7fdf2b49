/*
 * Pins down the conventions of the math and colour types with worked values: a left-handed frame
 * with y up, angles in degrees, and products of rotations that apply the right-hand factor first.
 * Most tests run a table of cases through one loop and stream the case into the failure message.
 * Equality of vectors, quaternions and colours is tolerant, so EXPECT_EQ on them allows for
 * rounding; where an exact result matters, the fields are compared one by one. The later tests
 * cover the JSON, hex and byte forms.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace bg {
namespace {

using nlohmann::json;

// Angles compare modulo 360; the tolerance covers float rounding near 360.
void ExpectAnglesNear(const Vector3& actual, const Vector3& expected) {
    // DeltaAngle gives the signed shortest difference, so 359.999 and 0 count as 0.001 apart and
    // pass, although the plain numbers differ by almost 360.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Mathf::DeltaAngle(actual[i], expected[i]), 0.0f, 2e-3f)
            << "component " << i << ": " << actual << " vs " << expected;
    }
}

TEST(MathfTest, ScalarHelpers) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // Some results worked out: an empty InverseLerp range would divide by zero and gives 0
    // instead. Repeat(-1, 4) wraps to -1 + 4 = 3. PingPong(4, 3) has turned back at 3, so 2 * 3 -
    // 4 = 2. From 350 to 20 degrees the short way is 30 through 0, so a step of 5 reaches 355 and
    // a step of 45 stops at 20.
    const Case cases[] = {
        {"Clamp below", Mathf::Clamp(-1.0f, 0, 10), 0.0f},
        {"Clamp above", Mathf::Clamp(11.0f, 0, 10), 10.0f},
        {"Lerp clamps t", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"LerpUnclamped", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp", Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f},
        {"InverseLerp clamps", Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f},
        {"InverseLerp empty range", Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f},
        {"MoveTowards steps", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards lands", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"Sign of zero", Mathf::Sign(0.0f), 1.0f},
        {"Sign negative", Mathf::Sign(-0.5f), -1.0f},
        {"Repeat negative", Mathf::Repeat(-1.0f, 4.0f), 3.0f},
        {"Repeat above", Mathf::Repeat(9.0f, 4.0f), 1.0f},
        {"PingPong rising", Mathf::PingPong(1.0f, 3.0f), 1.0f},
        {"PingPong falling", Mathf::PingPong(4.0f, 3.0f), 2.0f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"MoveTowardsAngle short way", Mathf::MoveTowardsAngle(350.0f, 20.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle lands", Mathf::MoveTowardsAngle(350.0f, 20.0f, 45.0f), 20.0f},
        {"SmoothStep midpoint", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"SmoothStep clamps", Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;

    // The spacing of floats just above 1 is about 1.2e-7, so the first pair differs by rounding at
    // most.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfTest, IntegerRounding) {
    struct Case {
        float value;
        int round, floor, ceil;
    };
    // Halves round to the even neighbour.
    const Case cases[] = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4},     {-2.5f, -2, -3, -2}, {-0.5f, 0, -1, 0},
        {1.4f, 1, 1, 2}, {-1.6f, -2, -2, -1}, {7.0f, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        // Floor goes towards minus infinity and ceil towards plus infinity, unlike a cast, which
        // drops the fraction: -2.5 gives -3 and -2.
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    // Out-of-range values saturate instead of being undefined.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    // NaN lies beyond neither limit, so saturation cannot settle it; it gets the fixed answer 0.
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(VectorTest, NormalisationThreshold) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // The cut-off lies between 0.5e-5 and 2e-5. A vector above it gets length 1; a shorter one
    // becomes zero, as its direction would be mostly rounding noise.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -7}, {0, 0, -1}}, {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0.5e-5f, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.input.normalized(), c.expected) << c.input;
        Vector3 inPlace = c.input;
        inPlace.Normalize();
        EXPECT_EQ(inPlace, c.expected) << c.input;
        // Flattening drops z, so {0, 0, -7} becomes the zero vector here. Both vector types must
        // share the same cut-off for the two sides to agree.
        const Vector2 flat = static_cast<Vector2>(c.input).normalized();
        EXPECT_EQ(Vector3(flat), Vector3(static_cast<Vector2>(c.input)).normalized()) << c.input;
    }
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3.0f);
    EXPECT_FLOAT_EQ(Vector2(3, 4).sqrMagnitude(), 25.0f);
}

TEST(VectorTest, EqualityTolerance) {
    // A difference of 5e-6 counts as equal and 2e-5 does not. Such equality is not transitive:
    // many small steps, each equal to the last, can add up to a visible distance.
    const Vector3 a{1, 2, 3};
    EXPECT_TRUE(a == a + Vector3(5e-6f, 0, 0));
    EXPECT_FALSE(a != a + Vector3(5e-6f, 0, 0));
    EXPECT_FALSE(a == a + Vector3(0, 0, 2e-5f));
    EXPECT_TRUE(a != a + Vector3(0, 0, 2e-5f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 5e-6f));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1 + 2e-5f, 2));
}

TEST(VectorTest, Arithmetic) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
    // Traced: (1, 2, 3) + (1, 1, 1) = (2, 3, 4), less up (0, 1, 0) = (2, 2, 4), doubled = (4, 4,
    // 8). Setting y to 9 then makes the sum 4 + 9 + 8 = 21.
    v += Vector3::one;
    v -= Vector3::up;
    v *= 2.0f;
    EXPECT_EQ(v, Vector3(4, 4, 8));
    v[1] = 9;
    EXPECT_EQ(v[0] + v[1] + v[2], 21.0f);
    // Indexing is range-checked: Vector3 takes 0 to 2 and Vector2 takes 0 and 1.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);

    // Left-handed, y up: right x up = forward, up x forward = right.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    // 1 * 4 + 2 * -5 + 3 * 6 = 12.
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 0, 3}), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 0, 3}), Vector3(2, 5, 3));
    EXPECT_EQ(Vector2::Scale({1, 2}, {3, 4}), Vector2(3, 8));

    // Widening sets z to 0 and narrowing discards it, so a trip through Vector2 loses z.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(static_cast<Vector2>(Vector3(1, 2, 3)), Vector2(1, 2));
}

TEST(VectorTest, InterpolationAndAngles) {
    const Vector3 a{0, 0, 0}, b{10, 0, 0};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 0, 0));
    // Lerp limits t to 0..1, so it cannot leave the segment; LerpUnclamped below runs past the
    // end, to 15 for t = 1.5.
    EXPECT_EQ(Vector3::Lerp(a, b, 3.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {0, 4}, 2.0f), Vector2(0, 4));

    EXPECT_EQ(Vector3::MoveTowards(a, b, 4.0f), Vector3(4, 0, 0));
    // About 0.014 away from b, well within the step of 1.
    const Vector3 near{9.99f, 0.01f, 0};
    // Within reach it lands on the target exactly, not merely within tolerance.
    const Vector3 landed = Vector3::MoveTowards(near, b, 1.0f);
    // Compared field by field, because == would also accept a near miss.
    EXPECT_TRUE(landed.x == b.x && landed.y == b.y && landed.z == b.z);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 3}, 1.0f), Vector2(0, 1));

    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f);
    // The zero vector has no direction; the answer is a plain 0 rather than NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero, Vector3::right), 0.0f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, -3}), 90.0f, 1e-4f);
    // In the plane, counter-clockwise is positive.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
    // In space the axis sets the sign: about up, forward to right is positive, the same sense as a
    // positive yaw.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);

    // Length 10 is scaled down to 5, whereas the next vector, of length 0.5, is already within the
    // limit and stays as it is.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0.3f, 0.4f}, 5.0f), Vector3(0, 0.3f, 0.4f));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 1.0f), Vector2(0.6f, 0.8f));
    // The plane's normal need not have unit length: with {0, 5, 0} just the y part is removed.
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), Vector3(1, 0, 3));
}

TEST(VectorTest, Text) {
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    // Fixed notation even for 1e3, with two decimals; quaternions print five.
    EXPECT_EQ(Vector3(-1.5f, 1e3f, 0).ToString(), "(-1.50, 1000.00, 0.00)");
    EXPECT_EQ(Vector2(0.5f, -2).ToString(), "(0.50, -2.00)");
    EXPECT_EQ(fmt::format("at {}", Vector3::up), "at (0.00, 1.00, 0.00)");
    EXPECT_EQ(fmt::format("{}", Quaternion::identity), "(0.00000, 0.00000, 0.00000, 1.00000)");
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Each axis on its own, in the left-handed frame: yaw turns forward to the right, pitch turns it
    // down, roll turns right to up.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);

    const Vector3 angles[] = {{30, 0, 0},   {0, 45, 0},     {0, 0, 60},
                              {30, 45, 60}, {-70, 200, 15}, {90, 10, 350}};
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so this product turns about z, then x, then y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_EQ(Quaternion::Euler(e), composed) << e;
        EXPECT_EQ(Quaternion::Euler(e.x, e.y, e.z), composed) << e;
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // Angles are reported within 0 up to but not including 360, so -30 returns as 330 and 450 as
    // 90. In the two gimbal lock cases yaw and roll turn about the same line: looking down, yaw 30
    // and roll 20 become 30 - 20 = 10, looking up 30 + 20 = 50.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{45, 90, 0}, {45, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{300, 359.5f, 1}, {300, 359.5f, 1}},
        {{-30, -45, -10}, {330, 315, 350}},
        {{0, 450, 0}, {0, 90, 0}},
        // Pitch beyond 90 comes back as the equivalent turn with yaw and roll flipped.
        {{120, 0, 0}, {60, 180, 180}},
        // Gimbal lock: roll folds into yaw (minus when looking down, plus when looking up).
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        ExpectAnglesNear(e, c.expected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << c.input;
            EXPECT_LT(e[i], 360.0f) << c.input;
        }
    }

    // Whatever the angles (including near the lock), the reported ones rebuild the same rotation.
    const float pitches[] = {0, 15, 89, 89.999f, 90, 90.001f, 135, 180, 269.99f, 270, 330};
    for (float x : pitches) {
        for (float y = -180; y < 360; y += 37.5f) {
            for (float z = -180; z < 360; z += 41.25f) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                // Rotations are compared, not angles, since near the lock many triples describe
                // the same turn. ASSERT stops at the first failure, which keeps the 2310
                // combinations from flooding the output.
                ASSERT_EQ(Quaternion::Euler(q.eulerAngles()), q) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(QuaternionTest, LookRotationOfGridDirections) {
    struct Case {
        Vector3 forward;
        float yaw;
    };
    // Yaw grows from forward (0) to right (90) and on to back and left. The length of the
    // direction is irrelevant, as {0, 0, 5} shows.
    const Case cases[] = {
        {{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, 270}, {{0, 0, 5}, 0}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward);
        EXPECT_EQ(q, Quaternion::Euler(0, c.yaw, 0)) << c.forward;
        ExpectAnglesNear(q.eulerAngles(), {0, c.yaw, 0});
        EXPECT_EQ(q * Vector3::forward, c.forward.normalized());
        EXPECT_EQ(q * Vector3::up, Vector3::up);
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
    // No direction means no turn, so callers may pass a zero movement vector.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);

    // A custom up tilts the frame; forward parallel to up still faces forward.
    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
    EXPECT_EQ(rolled * Vector3::up, Vector3::right);
    // With forward along the default up, the roll is undetermined, so the checks cover the facing
    // direction alone.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down);
}

TEST(QuaternionTest, RotatesVectors) {
    struct Case {
        Quaternion q;
        Vector3 v;
        Vector3 expected;
    };
    // The axis is normalised first, so {0, 5, 0} acts like up, and a zero axis gives no rotation.
    // A turn of 120 about the diagonal moves each axis on to the next, x to y here. A negative
    // angle reverses the turn: -90 about right lifts forward to up.
    const Case cases[] = {
        {Quaternion::identity, {1, 2, 3}, {1, 2, 3}},
        {Quaternion::AngleAxis(90, Vector3::up), {1, 0, 0}, {0, 0, -1}},
        {Quaternion::AngleAxis(180, Vector3::up), {1, 2, 3}, {-1, 2, -3}},
        {Quaternion::AngleAxis(90, {0, 5, 0}), {0, 0, 2}, {2, 0, 0}},
        {Quaternion::AngleAxis(-90, Vector3::right), {0, 0, 1}, {0, 1, 0}},
        {Quaternion::AngleAxis(120, {1, 1, 1}), {1, 0, 0}, {0, 1, 0}},
        {Quaternion::AngleAxis(33, Vector3::zero), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.q * c.v, c.expected) << c.q << " * " << c.v;

    // a * b applies b first; the inverse undoes a rotation.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_EQ((yaw * pitch) * Vector3::up, yaw * (pitch * Vector3::up));
    // The pitch takes up to forward, then the yaw takes forward to right; in the other order, up
    // would end at forward.
    EXPECT_EQ((yaw * pitch) * Vector3::up, Vector3::right);
    const Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // Just the directions count, not the lengths 2 and 3.
    EXPECT_EQ(Quaternion::FromToRotation({2, 0, 0}, {0, 0, 3}) * Vector3::right, Vector3::forward);
    // Opposite vectors have a zero cross product and hence no unique turning axis; any half turn
    // across them will do.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down);
}

TEST(QuaternionTest, AnglesAndEquality) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Negating all four parts describes the same rotation, so both == and Angle must ignore the
    // overall sign.
    const Quaternion negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(q, negated);
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, negated), 0.0f);
    EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The difference is taken the short way through 0: 20, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 180, 0)), 180.0f, 1e-3f);

    Quaternion scaled{0, 0, 0, 3};
    scaled.Normalize();
    EXPECT_EQ(scaled, Quaternion::identity);
    // Looks at w directly, so that the unit length is proven regardless of how == compares.
    EXPECT_FLOAT_EQ(scaled.w, 1.0f);
    // A zero quaternion cannot be scaled to length 1, so it falls back to identity instead of
    // dividing by zero.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
}

TEST(QuaternionTest, Interpolation) {
    const Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
    EXPECT_EQ(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Quaternion::Slerp(from, to, 2.0f), to);
    // Slerp stops at the target for t = 2, while the unclamped form goes on to twice the 90
    // degrees.
    EXPECT_EQ(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0));
    // The short way round, whichever sign the target quaternion has.
    const Quaternion far = Quaternion::Euler(0, 350, 0);
    const Quaternion farNegated{-far.x, -far.y, -far.z, -far.w};
    EXPECT_EQ(Quaternion::Slerp(from, farNegated, 0.5f), Quaternion::Euler(0, -5, 0));
    const Quaternion lerped = Quaternion::Lerp(from, farNegated, 0.3f);
    // The dot product with itself is the squared length: blending component by component shortens
    // a quaternion, so Lerp has to normalise its result.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-6f);
    EXPECT_EQ(lerped, Quaternion::Euler(0, -3, 0));
}

TEST(QuaternionTest, RotateTowardsStopsAtTarget) {
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    Quaternion q = Quaternion::identity;
    // The angle left after each step of 30 from 100: 70, 40, 10, then 0, as the last 10 is less
    // than a step, and a further step stays there.
    const float expectedAngles[] = {70, 40, 10, 0, 0};
    for (float remaining : expectedAngles) {
        q = Quaternion::RotateTowards(q, to, 30.0f);
        EXPECT_NEAR(Quaternion::Angle(q, to), remaining, 1e-2f);
    }
    // Once within reach the target itself is returned, bit for bit.
    EXPECT_TRUE(q.x == to.x && q.y == to.y && q.z == to.z && q.w == to.w);
    // A step of zero must leave the start unchanged.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, 0.0f), Quaternion::identity);
}

// Checks the written JSON itself, then reads it back directly and once more after a trip through
// text, which also covers how numbers are printed and parsed.
template <typename T>
void ExpectJsonRoundTrip(const T& value, const json& expected) {
    const json written = value;
    EXPECT_EQ(written, expected) << value;
    EXPECT_EQ(written.get<T>(), value);
    EXPECT_EQ(json::parse(written.dump()).get<T>(), value);
}

TEST(MathJsonTest, RoundTrips) {
    ExpectJsonRoundTrip(Vector2(1.5f, -2), json::array({1.5, -2.0}));
    ExpectJsonRoundTrip(Vector3(1, 2.25f, -3), json::array({1.0, 2.25, -3.0}));
    // The expected parts are float literals because JSON numbers are held as double: 0.6f widened
    // to double is not the same as 0.6. The neighbouring values, such as 2.25, are exact in both
    // types.
    ExpectJsonRoundTrip(Quaternion(0, 0.6f, 0, 0.8f), json::array({0.0f, 0.6f, 0.0f, 0.8f}));
    ExpectJsonRoundTrip(Color(1, 0.5f, 0.25f, 0), json::array({1.0, 0.5, 0.25, 0.0}));
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(json(q).get<Quaternion>(), q);
    // Colours can also be read from hex text: the last pair, 80, is alpha 128 of 255. Six digits,
    // as in the next line, mean an opaque colour, and lower case is accepted.
    EXPECT_EQ(json("#FF000080").get<Color>(), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(json("#00ff00").get<Color>(), Color::green);
}

TEST(MathJsonTest, WrongShapesThrowTypeError) {
    struct Case {
        const char* text;
        // Wrapping the readers in std::function lets one table hold readers for four different
        // types.
        std::function<void(const json&)> read;
    };
    const auto vector2 = [](const json& j) { (void)j.get<Vector2>(); };
    const auto vector3 = [](const json& j) { (void)j.get<Vector3>(); };
    const auto quaternion = [](const json& j) { (void)j.get<Quaternion>(); };
    const auto color = [](const json& j) { (void)j.get<Color>(); };
    // Wrong length, wrong element type and unreadable hex must all surface as the same exception
    // type, so a caller needs one handler. The boolean case matters because the JSON library on
    // its own converts true to a float of 1.
    const std::vector<Case> cases = {
        {"[1, 2]", vector3},        {"[1, 2, 3, 4]", vector3},  {R"({"x": 1, "y": 2, "z": 3})", vector3},
        {"[1, \"2\", 3]", vector3}, {"null", vector3},          {"5", vector3},
        {"[1]", vector2},           {"[[1, 2]]", vector2},      {"[0, 0, 0]", quaternion},
        {"[1, 1, 1]", color},       {"\"#12345\"", color},      {"\"red\"", color},
        {"\"#GG0000\"", color},     {"[1, true, 1, 1]", color},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.read(json::parse(c.text)), json::type_error) << c.text;
}

TEST(ColorTest, HexAndBytes) {
    struct HexCase {
        const char* text;
        std::optional<Color> expected;
    };
    // Accepted is a leading # followed by exactly six or eight hex digits; anything else here
    // yields nullopt instead of an exception.
    const HexCase hexCases[] = {
        {"#FF0000", Color::red},
        {"#ffffff", Color::white},
        {"#0000FF00", Color(0, 0, 1, 0)},
        {"#80808080", Color::FromRGBA8(128, 128, 128, 128)},
        {"FF0000", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FF00001", std::nullopt},
        {"#12345G", std::nullopt},
        {"", std::nullopt},
    };
    for (const HexCase& c : hexCases)
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
    // Channels are rounded, not cut: 0.5 * 255 = 127.5 becomes 128 (80 in hex) and 0.25 * 255 =
    // 63.75 becomes 64 (40).
    EXPECT_EQ(Color(1, 0.5f, 0, 0.25f).ToHex(), "#FF800040");
    EXPECT_EQ(Color::FromHex(Color::cyan.ToHex()), Color::cyan);

    struct ByteCase {
        Color color;
        Color32 bytes;
    };
    // 0.999 * 255 is about 254.7 and rounds to 255, while 0.001 rounds to 0. Channels outside 0..1
    // are clamped first, so -1 gives 0 and 2 gives 255.
    const ByteCase byteCases[] = {
        {Color::white, {255, 255, 255, 255}},
        {Color::clear, {0, 0, 0, 0}},
        {Color(0.5f, 0.2f, 0.999f, 0.001f), {128, 51, 255, 0}},
        {Color(-1, 2, 0.1f, 1), {0, 255, 26, 255}},
    };
    for (const ByteCase& c : byteCases)
        EXPECT_EQ(c.color.ToColor32(), c.bytes) << c.color;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop. Each byte value must survive the way to float and back.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 c32{byte, byte, byte, byte};
        ASSERT_EQ(c32.ToColor().ToColor32(), c32);
        ASSERT_EQ(Color::FromColor32(c32), Color::FromRGBA8(byte, byte, byte, byte));
    }
}

TEST(ColorTest, LerpAndEquality) {
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), Color::gray);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 4.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0, 0, 0.5f));
    // Traced: (0.5, 0, 0, 0.5) + (0.5, 0.5, 0.5, 1) = (1, 0.5, 0.5, 1.5), less (0.5, 0, 0, 1) =
    // (0.5, 0.5, 0.5, 0.5). Alpha passes 1 on the way, so the operators must not clamp.
    EXPECT_EQ(Color::red * 0.5f + Color::gray * 1.0f - Color(0.5f, 0, 0, 1), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Multiplication works channel by channel, leaving the green that both colours have in common.
    EXPECT_EQ(Color::yellow * Color::cyan, Color::green);
    // A difference of 5e-7 in a channel counts as equal, 1e-5 does not; the latter would still be
    // equal for vectors only near their own limit.
    EXPECT_EQ(Color(0.3f, 0.3f, 0.3f, 1), Color(0.3f + 5e-7f, 0.3f, 0.3f, 1));
    EXPECT_NE(Color(0.3f, 0.3f, 0.3f, 1), Color(0.3f, 0.3f, 0.3f + 1e-5f, 1));
    EXPECT_EQ(Color::magenta, Color::FromRGBA8(255, 0, 255));
}

}  // namespace
}  // namespace bg
