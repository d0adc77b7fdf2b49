#include "core/DelayInvoke.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/Log.h"
#include "engine/Time.h"

namespace bg {

// Counts of 1 or less all mean the next frame; raising them to 1 keeps the decrement defined for the
// lowest count.
DelayInvoke::DelayFrameAction::DelayFrameAction(int32_t frames, std::function<void()> fn)
    : DelayAction(std::move(fn)), delayFrames(std::max<int32_t>(frames, 1)) {}

bool DelayInvoke::DelayFrameAction::Invoke() {
    if (--delayFrames > 0) return false;
    action();
    return true;
}

DelayInvoke::DelayTimeAction::DelayTimeAction(int32_t milliseconds, std::function<void()> fn)
    : DelayAction(std::move(fn)), initTime(Time::realtimeSinceStartup()), delayTime(milliseconds) {}

bool DelayInvoke::DelayTimeAction::Invoke() {
    if ((timeNow - initTime) * 1000.0 <= delayTime) return false;
    action();
    return true;
}

DelayInvoke::DelayConditionAction::DelayConditionAction(std::function<bool()> test, std::function<void()> fn)
    : DelayAction(std::move(fn)), condition(std::move(test)) {}

bool DelayInvoke::DelayConditionAction::Invoke() {
    if (condition && !condition()) return false;
    action();
    return true;
}

void DelayInvoke::InvokeNextFrame(std::function<void()> action) {
    InvokeDelayFrames(1, std::move(action));
}

void DelayInvoke::InvokeDelayFrames(int32_t delayFrames, std::function<void()> action) {
    if (!action) return;
    delayActionAddList.push_back(std::make_unique<DelayFrameAction>(delayFrames, std::move(action)));
}

void DelayInvoke::InvokeDelayTime(int32_t delayTime, std::function<void()> action) {
    if (!action) return;
    delayActionAddList.push_back(std::make_unique<DelayTimeAction>(delayTime, std::move(action)));
}

void DelayInvoke::InvokeDelayUntil(std::function<bool()> condition, std::function<void()> action) {
    if (!action) return;
    auto pending = std::make_unique<DelayConditionAction>(std::move(condition), std::move(action));
    if (!InvokeGuarded(*pending)) delayActionAddList.push_back(std::move(pending));
}

void DelayInvoke::Awake() {
    if (!AwakeSingleton()) return;
    m_endOfFrameHook =
        Engine::Instance().AddFrameHook(FramePhase::EndOfFrame, [this] { AdmitScheduledActions(); });
}

void DelayInvoke::OnDestroy() {
    if (m_endOfFrameHook != 0) Engine::Instance().RemoveFrameHook(m_endOfFrameHook);
    SceneSingleton::OnDestroy();
}

void DelayInvoke::Update() {
    DelayTimeAction::timeNow = Time::realtimeSinceStartup();
    for (const auto& delayAction : delayActionList) {
        if (InvokeGuarded(*delayAction)) delayActionRemoveList.push_back(delayAction.get());
    }
    RemoveFinishedActions();
}

bool DelayInvoke::InvokeGuarded(DelayAction& delayAction) {
    try {
        return delayAction.Invoke();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("DelayInvoke: a deferred action threw a value that is not an exception");
    }
    return true;
}

void DelayInvoke::AdmitScheduledActions() {
    delayActionList.insert(delayActionList.end(), std::make_move_iterator(delayActionAddList.begin()),
                           std::make_move_iterator(delayActionAddList.end()));
    delayActionAddList.clear();
}

void DelayInvoke::RemoveFinishedActions() {
    // The finished ones were collected in list order, so one pass takes them all out.
    size_t finished = 0;
    size_t kept = 0;
    for (size_t i = 0; i < delayActionList.size(); ++i) {
        if (finished < delayActionRemoveList.size() &&
            delayActionList[i].get() == delayActionRemoveList[finished]) {
            ++finished;
        } else {
            if (kept != i) delayActionList[kept] = std::move(delayActionList[i]);
            ++kept;
        }
    }
    delayActionList.erase(delayActionList.begin() + static_cast<std::ptrdiff_t>(kept), delayActionList.end());
    delayActionRemoveList.clear();
}

}  // namespace bg
