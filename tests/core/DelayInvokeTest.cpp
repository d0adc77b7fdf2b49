/*
 * Checks in which frame, and in which order, DelayInvoke runs the actions handed to it. A
 * FrameScript component schedules actions from inside chosen frames, each action made by
 * Recorder::Rec notes its name and the frame it ran in, and the test compares the whole list with
 * the expected one. The world is stepped by hand in frames of kFrame seconds, so the due frames
 * can be worked out exactly. The fixture tests schedule between frames instead, and cover absent
 * and throwing actions, scene changes and the destruction of the service.
 */
#include "core/DelayInvoke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"

namespace bg {

namespace {

// Runs scripted steps in its Update, in the frame given for each.
class FrameScript : public Component {
public:
    // Keyed by frame number. Steps with the same key keep the order they were added in, which the
    // tests of admission order rely on.
    std::multimap<int64_t, std::function<void()>> steps;

protected:
    void Update() override {
        const auto [first, last] = steps.equal_range(Time::frameCount());
        for (auto it = first; it != last; ++it)
            it->second();
    }
};

constexpr double kFrame = 0.25;  // a binary fraction: wall-clock sums stay exact

struct Run {
    std::string name;
    int64_t frame;
    friend bool operator==(const Run&, const Run&) = default;
};
std::ostream& operator<<(std::ostream& os, const Run& r) {
    return os << r.name << "@" << r.frame;
}
using Runs = std::vector<Run>;

// Records which action ran in which frame.
struct Recorder {
    // The frame is read when the action runs, not when it is made. The action keeps a pointer to
    // this recorder, so the recorder must still exist when the action runs.
    std::function<void()> Rec(std::string name) {
        return [this, name] { runs.push_back({name, Time::frameCount()}); };
    }
    Runs runs;
};

// One row of the table: the steps to script, and the runs expected from them in exact order.
struct TimingCase {
    const char* name;
    // Schedules steps into the script by frame.
    std::function<void(FrameScript&, Recorder&)> schedule;
    Runs expected;
};

TEST(DelayInvokeTimingTest, ActionsRunInTheFramesTheRulesGive) {
    auto di = [] { return DelayInvoke::Instance(); };
    auto at10 = [](FrameScript& s, std::function<void()> fn) { s.steps.emplace(10, std::move(fn)); };
    const std::vector<TimingCase> cases = {
        {"next frame",
         [&](FrameScript& s, Recorder& r) { at10(s, [&] { di()->InvokeNextFrame(r.Rec("a")); }); },
         {{"a", 11}}},
        {"three frames",
         [&](FrameScript& s, Recorder& r) { at10(s, [&] { di()->InvokeDelayFrames(3, r.Rec("a")); }); },
         {{"a", 13}}},
        {"one, zero, negative and the lowest count mean the next frame",
         [&](FrameScript& s, Recorder& r) {
             // Counts below one are raised to one, so all four run in frame 10 + 1 = 11. INT32_MIN
             // is there to catch arithmetic that would wrap round before the count is raised.
             at10(s, [&] {
                 di()->InvokeDelayFrames(1, r.Rec("one"));
                 di()->InvokeDelayFrames(0, r.Rec("zero"));
                 di()->InvokeDelayFrames(-5, r.Rec("negative"));
                 di()->InvokeDelayFrames(INT32_MIN, r.Rec("lowest"));
             });
         },
         {{"one", 11}, {"zero", 11}, {"negative", 11}, {"lowest", 11}}},
        {"one second of wall clock, strictly more",
         [&](FrameScript& s, Recorder& r) { at10(s, [&] { di()->InvokeDelayTime(1000, r.Rec("a")); }); },
         {{"a", 15}}},  // frame 14 starts exactly one second later
        {"zero and negative milliseconds mean the next frame",
         [&](FrameScript& s, Recorder& r) {
             at10(s, [&] {
                 di()->InvokeDelayTime(0, r.Rec("zero"));
                 di()->InvokeDelayTime(-100, r.Rec("negative"));
             });
         },
         {{"zero", 11}, {"negative", 11}}},
        {"two next-frame calls keep their order",
         [&](FrameScript& s, Recorder& r) {
             at10(s, [&] {
                 di()->InvokeNextFrame(r.Rec("a"));
                 di()->InvokeNextFrame(r.Rec("b"));
             });
         },
         {{"a", 11}, {"b", 11}}},
        {"actions due together run in admission order, whatever their kind",
         [&](FrameScript& s, Recorder& r) {
             // The timed action is admitted in frame 10, and frame 12 starts exactly 500 ms later,
             // which is not yet more than 500, so it is due in 13. The frame count gives 10 + 3 =
             // 13 and the late call 12 + 1 = 13. All three meet there and run in the order they
             // were admitted.
             at10(s, [&] {
                 di()->InvokeDelayTime(500, r.Rec("timed"));
                 di()->InvokeDelayFrames(3, r.Rec("frames"));
             });
             s.steps.emplace(12, [&] { di()->InvokeNextFrame(r.Rec("late")); });
         },
         {{"timed", 13}, {"frames", 13}, {"late", 13}}},
        {"an action scheduling another",
         [&](FrameScript& s, Recorder& r) {
             at10(s, [&] {
                 // An action scheduled from within a running action counts from the frame being
                 // run, so the second one waits for frame 12 instead of joining the same pass.
                 di()->InvokeNextFrame([&] {
                     r.Rec("first")();
                     di()->InvokeNextFrame(r.Rec("second"));
                 });
             });
         },
         {{"first", 11}, {"second", 12}}},
        {"a condition that comes true later",
         [&](FrameScript& s, Recorder& r) {
             // The condition fails when tested in frames 10 to 12, and the action runs in the
             // first frame where it holds.
             at10(s, [&] { di()->InvokeDelayUntil([] { return Time::frameCount() >= 13; }, r.Rec("a")); });
         },
         {{"a", 13}}},
        {"a condition that holds already",
         [&](FrameScript& s, Recorder& r) {
             // A condition that holds at the call runs its action at once, so the frame is 10 and
             // not 11.
             at10(s, [&] { di()->InvokeDelayUntil([] { return true; }, r.Rec("a")); });
         },
         {{"a", 10}}},
    };
    for (const auto& c : cases) {
        // Scheduling before the service's frame step of the same frame and after it.
        for (bool scriptFirst : {true, false}) {
            // The order in which the script and the service are created decides which of them
            // comes first in a frame. Each case has to give the same frames both ways.
            SCOPED_TRACE(std::string(c.name) + (scriptFirst ? ", scheduled before the step" : ", after it"));
            test::TestWorld world;
            Recorder recorder;
            Time::setTimeScale(0);  // only real frames and the wall clock count
            if (!scriptFirst) DelayInvoke::Instance();
            auto* script = SceneObject::Create("Script")->AddComponent<FrameScript>();
            if (scriptFirst) DelayInvoke::Instance();
            c.schedule(*script, recorder);
            // The latest action in the table is due in frame 15, so 20 frames cover them all and
            // leave room for an unwanted second run to show up.
            world.StepFrames(20, kFrame);
            EXPECT_EQ(recorder.runs, c.expected);
        }
    }
}

// Hundreds of actions of every kind scheduled over many frames, out of due order: each runs in the
// frame the rules give, and those due together in the order they were scheduled.
TEST(DelayInvokeTimingTest, ManyActionsRunInDueOrder) {
    test::TestWorld world;
    Time::setTimeScale(0);
    Recorder recorder;
    auto* script = SceneObject::Create("Script")->AddComponent<FrameScript>();
    DelayInvoke::Instance();
    struct Expected {
        int64_t frame;
        int64_t scheduledAt;
        int index;  // within its frame of scheduling
        std::string name;
    };
    std::vector<Expected> expected;
    // The fixed seed gives the same mix of kinds and amounts on each run, so a failure can be
    // repeated.
    std::mt19937 rng(3);
    constexpr int64_t kLast = 40;
    for (int64_t at = 1; at <= kLast; ++at)
        for (int index = 0; index < 8; ++index) {
            const std::string name = std::to_string(at) + "." + std::to_string(index);
            const int kind = static_cast<int>(rng() % 3);
            const int amount = static_cast<int>(rng() % 12);
            int64_t frame = 0;
            if (kind == 0) {
                // An amount of 0 still means the next frame, the same rule as in the table test
                // above.
                frame = at + std::max(amount, 1);
                script->steps.emplace(at, [&recorder, amount, name] {
                    DelayInvoke::Instance()->InvokeDelayFrames(amount, recorder.Rec(name));
                });
            } else if (kind == 1) {
                const int ms = amount * 100;  // frames start kFrame (250 ms) apart: strictly more
                // Whole division gives the frames that start no later than the delay, and one more
                // is needed to pass it. For 300 ms that is 1 + 300 / 250 = 2 frames, for 500 ms it
                // is 1 + 2 = 3, and for 0 ms it is 1.
                frame = at + 1 + ms / 250;
                script->steps.emplace(at, [&recorder, ms, name] {
                    DelayInvoke::Instance()->InvokeDelayTime(ms, recorder.Rec(name));
                });
            } else {
                // The extra 1 keeps the condition false at the moment of scheduling. Otherwise the
                // action would run at once, inside the script's step, and not take its place in
                // the queue.
                const int64_t from = at + 1 + amount;
                frame = from;
                script->steps.emplace(at, [&recorder, from, name] {
                    DelayInvoke::Instance()->InvokeDelayUntil([from] { return Time::frameCount() >= from; },
                                                              recorder.Rec(name));
                });
            }
            expected.push_back({frame, at, index, name});
        }
    // The last due frame possible is 40 + 1 + 11 = 52, so 60 frames let each action run.
    world.StepFrames(kLast + 20, kFrame);
    // Sorted by due frame, then by the frame of scheduling, then by the place within that frame.
    // The last two together are the order of admission.
    std::stable_sort(expected.begin(), expected.end(), [](const Expected& l, const Expected& r) {
        return std::tie(l.frame, l.scheduledAt, l.index) < std::tie(r.frame, r.scheduledAt, r.index);
    });
    Runs want;
    for (const Expected& e : expected)
        want.push_back({e.name, e.frame});
    EXPECT_EQ(recorder.runs, want);
}

// Scheduling between frames, as the cases below do, counts as the frame that comes next.
class DelayInvokeTest : public ::testing::Test, public Recorder {
protected:
    test::TestWorld world;
};

TEST_F(DelayInvokeTest, InvokeDelayUntilRunsAtOnceWhenTheConditionHolds) {
    DelayInvoke* service = DelayInvoke::Instance();
    service->InvokeDelayUntil([] { return true; }, Rec("holds"));
    // An absent condition counts as one that holds. No frame has been stepped yet, so both runs
    // are noted with frame 0.
    service->InvokeDelayUntil(nullptr, Rec("none"));
    int tests = 0;
    // The condition is tested once within the call itself. It is false, so the action is kept for
    // later and does not appear in the runs.
    service->InvokeDelayUntil(
        [&] {
            ++tests;
            return false;
        },
        Rec("later"));
    EXPECT_EQ(runs, (Runs{{"holds", 0}, {"none", 0}}));
    EXPECT_EQ(tests, 1);
}

TEST_F(DelayInvokeTest, AbsentActionsAreIgnored) {
    DelayInvoke* service = DelayInvoke::Instance();
    test::LogCapture log;
    bool tested = false;
    service->InvokeNextFrame(nullptr);
    service->InvokeDelayFrames(2, nullptr);
    service->InvokeDelayTime(5, nullptr);
    // Without an action there is nothing to wait for, so the condition must not even be called.
    service->InvokeDelayUntil(
        [&] {
            tested = true;
            return true;
        },
        nullptr);
    world.StepFrames(3, kFrame);
    EXPECT_FALSE(tested);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DelayInvokeTest, AThrowingActionIsLoggedOnceAndTheOthersStillRun) {
    DelayInvoke* service = DelayInvoke::Instance();
    // One frame has passed, so the calls below count as made in frame 2 and their next frame is 3.
    world.StepFrames(1, kFrame);
    test::LogCapture log;
    int thrown = 0;
    service->InvokeNextFrame([&] {
        ++thrown;
        throw std::runtime_error("second shot failed");
    });
    service->InvokeNextFrame(Rec("after error"));
    // An int is not a std::exception, so this checks that the service also catches values of other
    // types.
    service->InvokeNextFrame([&] {
        ++thrown;
        throw 7;
    });
    // The throw comes from the condition. It is logged and its action is dropped: trying it again
    // in later frames would push the count of logged exceptions above 3.
    service->InvokeDelayUntil([]() -> bool { throw std::logic_error("condition failed"); }, Rec("never"));
    service->InvokeDelayUntil([] { return Time::frameCount() >= 4; }, Rec("after both"));

    world.StepFrames(4, kFrame);
    EXPECT_EQ(runs, (Runs{{"after error", 3}, {"after both", 4}}));
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(log.Count(LogType::Exception), 3u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "second shot failed"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "condition failed"));
}

TEST_F(DelayInvokeTest, TheServiceOutlivesSceneChangesAndItsDestructionLeavesNoHook) {
    DelayInvoke* service = DelayInvoke::Instance();
    // Scheduled before the first frame, so it counts as frame 1 and is due in 1 + 2 = 3, after the
    // scene has been reset.
    service->InvokeDelayFrames(2, Rec("across scenes"));
    world.engine().ResetScene();
    world.StepFrames(3, kFrame);
    EXPECT_EQ(runs, (Runs{{"across scenes", 3}}));
    EXPECT_EQ(DelayInvoke::Instance(), service);

    service->InvokeNextFrame(Rec("dropped with the service"));
    // The service is destroyed with an action still waiting, and that action must go with it.
    world.engine().DestroyImmediate(&service->gameObject());
    world.StepFrames(2, kFrame);  // the end-of-frame step must not reach the destroyed service
    // Instance() makes a new service here. Five frames have passed, so the call counts as frame 6
    // and runs in frame 7.
    DelayInvoke::Instance()->InvokeNextFrame(Rec("new service"));
    world.StepFrames(2, kFrame);
    EXPECT_EQ(runs, (Runs{{"across scenes", 3}, {"new service", 7}}));
}

}  // namespace
}  // namespace bg
