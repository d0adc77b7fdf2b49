/*
 * Holds deferred actions and runs them in the frame step in which they fall due. The Invoke calls
 * only append to m_scheduled; the end-of-frame hook then numbers the entries and sorts them into a
 * frame heap, a time heap and a list of conditions. Update takes the due entries out of the heaps
 * and runs them interleaved with the conditions by that number. Actions may schedule further ones
 * while Update runs, because new entries reach m_scheduled and not the containers being walked.
 */
#include "core/DelayInvoke.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"

namespace bg {
namespace {

// Heap order: the earliest due first, then the first admitted.
struct LaterDue {
    template <typename D>
    bool operator()(const D& l, const D& r) const {
        // The comparison is reversed because the standard heap functions keep the greatest element
        // in front, and here that must be the earliest.
        return l.at != r.at ? l.at > r.at : l.seq > r.seq;
    }
};

// A time action's due second is rounded; the exact test decides, and anything this close to due
// is asked.
constexpr double kTimeMargin = 1e-6;

}  // namespace

void DelayInvoke::InvokeNextFrame(std::function<void()> action) {
    InvokeDelayFrames(1, std::move(action));
}

void DelayInvoke::InvokeDelayFrames(int32_t delayFrames, std::function<void()> action) {
    if (!action) return;
    Pending p;
    p.kind = Kind::Frames;
    p.delayFrames = std::max<int32_t>(delayFrames, 1);
    p.action = std::move(action);
    m_scheduled.push_back(std::move(p));
}

void DelayInvoke::InvokeDelayTime(int32_t delayTime, std::function<void()> action) {
    if (!action) return;
    Pending p;
    p.kind = Kind::Time;
    p.delayTime = delayTime;
    // The clock starts at the call, so the rest of the frame before admission counts towards the
    // delay.
    p.initTime = Time::realtimeSinceStartup();
    p.action = std::move(action);
    m_scheduled.push_back(std::move(p));
}

void DelayInvoke::InvokeDelayUntil(std::function<bool()> condition, std::function<void()> action) {
    if (!action) return;
    Pending p;
    p.kind = Kind::Condition;
    p.condition = std::move(condition);
    p.action = std::move(action);
    // RunGuarded also returns true when the condition or action threw, so a failed one is not
    // queued.
    if (!RunGuarded(p)) m_scheduled.push_back(std::move(p));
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

bool DelayInvoke::TimeIsUp(const Pending& pending, double now) {
    return (now - pending.initTime) * 1000.0 > pending.delayTime;
}

void DelayInvoke::Update() {
    ++m_steps;
    const double now = Time::realtimeSinceStartup();
    m_ready.clear();
    TakeDue(m_byFrame, static_cast<double>(m_steps), m_ready);
    const size_t framesDue = m_ready.size();
    TakeDue(m_byTime, now + kTimeMargin, m_ready);
    // Only the time entries, from framesDue on, are retested exactly; those taken merely because
    // of the margin end up behind notYet.
    const auto notYet =
        std::stable_partition(m_ready.begin() + static_cast<std::ptrdiff_t>(framesDue), m_ready.end(),
                              [now](const Due& d) { return TimeIsUp(d.pending, now); });
    // They go back with their old seq, so the early look does not cost them their place in the
    // order.
    for (auto it = notYet; it != m_ready.end(); ++it)
        PushDue(m_byTime, std::move(*it));
    m_ready.erase(notYet, m_ready.end());
    std::sort(m_ready.begin(), m_ready.end(), [](const Due& l, const Due& r) { return l.seq < r.seq; });

    // The due ones and the conditions together in admission order: a condition sees what the
    // actions admitted before it did this frame.
    size_t next = 0;
    size_t keptConditions = 0;
    // The extra pass at c == size has no condition; its limit of UINT64_MAX lets the remaining due
    // actions run.
    for (size_t c = 0; c <= m_conditions.size(); ++c) {
        const uint64_t until = c < m_conditions.size() ? m_conditions[c].seq : UINT64_MAX;
        for (; next < m_ready.size() && m_ready[next].seq < until; ++next)
            RunGuarded(m_ready[next].pending);
        if (c == m_conditions.size()) break;
        if (!RunGuarded(m_conditions[c].pending)) {
            // Conditions still waiting slide down over finished ones, which keeps their order; the
            // test avoids moving an element onto itself.
            if (keptConditions != c) m_conditions[keptConditions] = std::move(m_conditions[c]);
            ++keptConditions;
        }
    }
    m_conditions.resize(keptConditions);
    m_ready.clear();
}

bool DelayInvoke::RunGuarded(Pending& pending) {
    try {
        if (pending.kind == Kind::Condition && pending.condition && !pending.condition()) return false;
        pending.action();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception("DelayInvoke: a deferred action threw a value that is not an exception");
    }
    return true;
}

void DelayInvoke::PushDue(std::vector<Due>& heap, Due due) {
    heap.push_back(std::move(due));
    std::push_heap(heap.begin(), heap.end(), LaterDue{});
}

void DelayInvoke::TakeDue(std::vector<Due>& heap, double upTo, std::vector<Due>& out) {
    while (!heap.empty() && heap.front().at <= upTo) {
        std::pop_heap(heap.begin(), heap.end(), LaterDue{});
        out.push_back(std::move(heap.back()));
        heap.pop_back();
    }
}

void DelayInvoke::AdmitScheduledActions() {
    for (Pending& p : m_scheduled) {
        const uint64_t seq = m_admitted++;
        switch (p.kind) {
            case Kind::Frames: {
                // Admitted at the end of step 10, a delay of 1 gives 11, the next Update, and a
                // delay of 3 gives 13.
                const double at = static_cast<double>(m_steps + p.delayFrames);
                PushDue(m_byFrame, {at, seq, std::move(p)});
                break;
            }
            case Kind::Time: {
                const double at = p.initTime + p.delayTime / 1000.0;
                PushDue(m_byTime, {at, seq, std::move(p)});
                break;
            }
            case Kind::Condition:
                m_conditions.push_back({0, seq, std::move(p)});
                break;
        }
    }
    m_scheduled.clear();
}

}  // namespace bg
