/*
 * Checks the time-outs TimeOut, on game time, and TimeOutR, on unscaled time, by stepping a
 * TestWorld in fixed frames. A table drives the first test, which asks once per frame and compares
 * the string of answers; the second test covers Reset.
 */
#include "core/TimeOut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"

namespace bg {
namespace {

constexpr double kFrame = 0.25;  // a binary fraction: "exactly N seconds later" is exact

struct TimeOutCase {
    const char* name;
    bool unscaled;  // TimeOutR
    bool autoUpdate;
    bool started;
    float timeScale;
    float seconds;
    // The answer of IsTimeOut(seconds) after each of twelve frames: Y or N.
    std::string answers;
};

TEST(TimeOutTest, AnswersFrameByFrame) {
    // Expiry needs strictly more than the interval. At 0.5 seconds the elapsed 0.25 and 0.5 give N
    // and 0.75 gives Y; an automatic restart then counts from zero, hence NNY repeating. At half
    // speed a frame adds 0.125, so one second is passed on the ninth.
    const std::vector<TimeOutCase> cases = {
        {"a fresh time-out has expired", false, false, false, 1, 5, "YYYYYYYYYYYY"},
        {"strictly more than two seconds", false, false, true, 1, 2, "NNNNNNNNYYYY"},
        {"automatic restart answers once per interval", false, true, true, 1, 0.5f, "NNYNNYNNYNNY"},
        {"a fresh automatic one answers at once, then per interval", false, true, false, 1, 0.5f,
         "YNNYNNYNNYNN"},
        {"game time stands still while paused", false, false, true, 0, 0.5f, "NNNNNNNNNNNN"},
        {"game time at half speed", false, false, true, 0.5f, 1, "NNNNNNNNYYYY"},
        {"unscaled time goes on while paused", true, false, true, 0, 0.5f, "NNYYYYYYYYYY"},
        {"unscaled automatic restart while paused", true, true, true, 0, 0.5f, "NNYNNYNNYNNY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld world;
        world.StepFrames(3, kFrame);  // away from a clock of zero
        Time::setTimeScale(c.timeScale);
        TimeOut game(c.autoUpdate);
        TimeOutR real(c.autoUpdate);
        // The cast gives both branches the common base type, so one reference serves either clock.
        detail::TimeOutOn& timeOut = c.unscaled ? static_cast<detail::TimeOutOn&>(real) : game;
        if (c.started) timeOut.Start();
        std::string answers;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            world.StepFrames(1, kFrame);
            answers += timeOut.IsTimeOut(c.seconds) ? 'Y' : 'N';
        }
        EXPECT_EQ(answers, c.answers);
    }
}

TEST(TimeOutTest, ResetExpiresAStartedTimeOut) {
    test::TestWorld world;
    world.StepFrames(4, kFrame);
    for (bool autoUpdate : {false, true}) {
        TimeOut timeOut(autoUpdate);
        timeOut.Start();
        EXPECT_FALSE(timeOut.IsTimeOut(5));
        timeOut.Reset();
        // Far beyond the time stepped so far, so elapsed time cannot explain the expiry.
        EXPECT_TRUE(timeOut.IsTimeOut(9000));
        EXPECT_EQ(timeOut.IsTimeOut(5), !autoUpdate) << "a positive answer restarts only when automatic";
    }
}

}  // namespace
}  // namespace bg
