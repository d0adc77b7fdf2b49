/*
 * Records on a suspending routine's promise what it waits for: a time, a frame count or a
 * condition. Each await_suspend fills a fresh RoutineWait and moves it into the promise in place
 * of the previous one; nothing here resumes the routine.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace bg {

// The exception ends here: the coroutine goes on to its final suspend point, so a routine awaiting
// this one resumes as if it had finished normally.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("unknown exception in a routine");
    }
}

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    w.suspendedFrame = Engine::Instance().timing().frameCount;
    return w;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto w = MakeWait(RoutineWait::Kind::GameSeconds);
    w.until = Engine::Instance().timing().time + seconds;
    h.promise().wait = std::move(w);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto w = MakeWait(RoutineWait::Kind::RealSeconds);
    w.until = Engine::Instance().clock().Seconds() + seconds;
    h.promise().wait = std::move(w);
}

void WaitFrames::await_suspend(Routine::Handle h) const {
    auto w = MakeWait(RoutineWait::Kind::Frames);
    // Suspended in frame 10, WaitFrames(1) gives 11.
    w.frame = w.suspendedFrame + frames;
    h.promise().wait = std::move(w);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto w = MakeWait(RoutineWait::Kind::Until);
    w.condition = std::move(condition);
    h.promise().wait = std::move(w);
}

}  // namespace bg
