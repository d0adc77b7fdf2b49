/*
 * Exercises coroutine routines run by a component, using a test world that advances time and
 * frames by hand. The Runner's coroutines append to a log as they pass each stage, and the tests
 * compare that log after stepping the world. A routine runs at once inside StartRoutine up to its
 * first wait, so entries can appear before any step. After that, progress comes only from stepping
 * the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace bg {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;

    // The tag is taken by value so that it lives in the coroutine frame; a reference to the
    // caller's temporary would dangle after the first suspension.
    Routine Seconds(double s, std::string tag) {
        co_await WaitSeconds(s);
        log.push_back(tag);
    }
    Routine RealSeconds(double s) {
        co_await WaitRealSeconds(s);
        log.push_back("real");
    }
    Routine Frames(int64_t n) {
        log.push_back("before");
        co_await WaitFrames(n);
        log.push_back("after@" + std::to_string(Time::frameCount()));
    }
    Routine Until(const bool* flag) {
        // The pointer lets the test flip the flag while the routine is suspended, so the flag must
        // outlive the wait.
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await WaitFrames(2);
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await WaitFrames(1);
        }
    }
    Routine StopsItself() {
        log.push_back("a");
        co_await WaitFrames(1);
        StopAllRoutines();
        log.push_back("b");  // runs on to its next wait, then ends
        co_await WaitFrames(1);
        log.push_back("never");
    }
    Routine Throws() {
        co_await WaitFrames(1);
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the world exists before the Runner is created, and
    // the Runner before its log is bound.
    test::TestWorld world;
    Runner* runner = SceneObject::Create("Runner")->AddComponent<Runner>();
    std::vector<std::string>& log = runner->log;
};

TEST_F(RoutineTest, GameSecondsHoldWhileTimeScaleIsZeroRealSecondsDoNot) {
    runner->StartRoutine(runner->Seconds(0.5, "game"));
    runner->StartRoutine(runner->RealSeconds(0.5));
    Time::setTimeScale(0);
    // One second passes in real time but none in game time, so only the real wait of 0.5 is met.
    world.Step(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    Time::setTimeScale(1);
    world.Step(0.49);
    EXPECT_EQ(log.size(), 1u);
    // Game time now totals 0.49 + 0.05 = 0.54, past the 0.5 wait.
    world.Step(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, FrameWaitsCountFromTheFrameOfSuspension) {
    struct Case {
        int64_t frames;
        int64_t resumedAt;  // started before frame 1
    };
    // Waits of 0 and 1 both resume in the next frame, f + 1, so a zero wait still suspends; 3
    // resumes at f + 3.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        log.clear();
        world.StepFrames(1);  // frame count is now f
        const int64_t f = Time::frameCount();
        runner->StartRoutine(runner->Frames(c.frames));
        EXPECT_EQ(log, (std::vector<std::string>{"before"})) << "runs at once up to its first wait";
        world.StepFrames(5);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], "after@" + std::to_string(f + c.resumedAt)) << "frames " << c.frames;
    }
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    runner->StartRoutine(runner->Until(&flag));
    world.StepFrames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    world.StepFrames(1);
    EXPECT_EQ(log.size(), 2u);
    // The child's two-frame wait ends here, and the parent continues in the same frame rather than
    // one later.
    world.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StopsWhenTheOwnerIsDestroyedOrDeactivated) {
    runner->StartRoutine(runner->Forever());
    world.StepFrames(2);
    const size_t ticks = log.size();
    runner->gameObject().SetActive(false);
    // Reactivating does not revive the routine: the count stays at 3, one tick from the start and
    // two from the frames.
    runner->gameObject().SetActive(true);
    world.StepFrames(2);
    EXPECT_EQ(log.size(), ticks);

    runner->StartRoutine(runner->Forever());
    world.engine().Destroy(&runner->gameObject());
    world.StepFrames(1);  // destroyed at the end of this frame
    auto* other = SceneObject::Create("Other")->AddComponent<Runner>();
    other->StartRoutine(other->Forever());
    world.StepFrames(3);  // the dead owner's routine must not run (ASan would catch it)
    // One tick at the start plus one for each of three frames.
    EXPECT_EQ(other->log.size(), 4u);
}

TEST_F(RoutineTest, StopFromInsideRunsOnToTheNextWait) {
    runner->StartRoutine(runner->StopsItself());
    world.StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, StopRoutineById) {
    const RoutineId id = runner->StartRoutine(runner->Forever());
    world.StepFrames(1);
    runner->StopRoutine(id);
    world.StepFrames(2);
    // One tick at the start and one from the single frame before the stop.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    test::LogCapture capture;
    runner->StartRoutine(runner->Throws());
    world.StepFrames(3);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "routine failed"));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    test::LogCapture capture;
    runner->gameObject().SetActive(false);
    // Id 0 signals a refused start. The empty log also shows that calling Forever() only creates
    // the routine, without running its body.
    EXPECT_EQ(runner->StartRoutine(runner->Forever()), 0u);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains(LogType::Error, "inactive"));
}

}  // namespace
}  // namespace bg
