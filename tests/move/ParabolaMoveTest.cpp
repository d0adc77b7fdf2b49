/*
 * Checks a timed arc between two points. StartMove takes the end points, the flight time and a
 * notice; GetPosition then follows the world's clock by itself, while Process raises the notice
 * and ends the movement once the time is up. Tests of the finish therefore step the world first
 * and call Process afterwards.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/Log.h"
#include "move/ParabolaMove.h"

namespace bg {
namespace {

class ParabolaMoveTest : public ::testing::Test {
protected:
    test::TestWorld world;
    ParabolaMove flight;
    int finished = 0;
    const Vector3 from{1.5f, 0, 2.5f};
    const Vector3 to{4.5f, 0, 2.5f};
};

// Halfway through, the height is g * T * T / 8 = 9.81 / 8 = 1.22625. After the flight time the
// position holds at the end point.
TEST_F(ParabolaMoveTest, ArcsFromStartOverTheMidpointToExactlyTheEnd) {
    flight.StartMove(from, to, 1.0f, [this] { ++finished; });
    EXPECT_TRUE(flight.isMoving());
    EXPECT_EQ(flight.GetPosition(), from);
    world.Step(0.5);
    const Vector3 half = flight.GetPosition();
    EXPECT_FLOAT_EQ(half.x, 3.0f);
    EXPECT_NEAR(half.y, 1.22625f, 1e-5);
    EXPECT_FLOAT_EQ(half.z, 2.5f);
    world.Step(0.5);
    EXPECT_EQ(flight.GetPosition(), to);
    world.Step(0.5);
    EXPECT_EQ(flight.GetPosition(), to);
}

TEST_F(ParabolaMoveTest, FinishesOnceAfterTheFlightTime) {
    flight.StartMove(from, to, 1.0f, [this] { ++finished; });
    world.Step(0.9);
    flight.Process();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(flight.isMoving());
    world.Step(0.1);
    for (int i = 0; i < 3; ++i)
        flight.Process();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(flight.isMoving());
}

// The notice runs inside Process, so any state that Process reset afterwards would wipe out the
// flight just started. The total of 11 is one first finish plus ten for the second.
TEST_F(ParabolaMoveTest, AFinishNoticeMayStartTheNextFlight) {
    ParabolaMove* self = &flight;
    flight.StartMove(from, to, 0.5f, [this, self] {
        ++finished;
        self->StartMove(to, from, 0.5f, [this] { finished += 10; });
    });
    world.Step(0.5);
    flight.Process();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(flight.isMoving());
    world.Step(0.5);
    flight.Process();
    EXPECT_EQ(finished, 11);
    EXPECT_EQ(flight.GetPosition(), from);
}

// StartMove raises the notice itself here, without waiting for Process, so a caller still gets its
// finish.
TEST_F(ParabolaMoveTest, ANonPositiveFlightTimeLogsAndFinishesAtOnce) {
    for (float seconds : {0.0f, -1.0f}) {
        test::LogCapture log;
        finished = 0;
        flight.StartMove(from, to, seconds, [this] { ++finished; });
        EXPECT_EQ(finished, 1) << seconds;
        EXPECT_FALSE(flight.isMoving()) << seconds;
        EXPECT_TRUE(log.Contains(LogType::Error, "ThrowItemMove.SetMoveInfo Speed can not be zero!"))
            << seconds;
    }
    flight.StartMove(from, to, 0.0f, nullptr);  // no notice to raise
    EXPECT_FALSE(flight.isMoving());
}

TEST_F(ParabolaMoveTest, GravityShapesTheArc) {
    flight.SetGravity(-2.0f);
    flight.StartMove(from, to, 2.0f, nullptr);
    world.Step(1.0);
    // Start speed 2 up; after 1 s: 2 - 1 = 1 above the line.
    EXPECT_NEAR(flight.GetPosition().y, 1.0f, 1e-5);
}

}  // namespace
}  // namespace bg
