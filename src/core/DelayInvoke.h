#pragma once
// Runs parameterless actions later: after some frames, after some milliseconds of wall-clock time or
// once a condition holds. Real frames and the wall clock count, so pausing the game delays nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/Engine.h"

namespace bg {

// An action scheduled during frame N is admitted at the end of frame N and tested first in frame N+1;
// actions due in the same frame run in the order they were admitted. Each runs at most once and
// cannot be cancelled: an action that may outlive its caller checks the caller's state itself.
class DelayInvoke : public SceneSingleton<DelayInvoke> {
public:
    void InvokeNextFrame(std::function<void()> action);
    // 1 or less: the next frame; k: the k-th frame from now.
    void InvokeDelayFrames(int32_t delayFrames, std::function<void()> action);
    // In the first frame that starts more than `delayTime` milliseconds after this call.
    void InvokeDelayTime(int32_t delayTime, std::function<void()> action);
    // Runs the action before returning when the condition holds already (or there is none); else in
    // the first frame step in which it holds.
    void InvokeDelayUntil(std::function<bool()> condition, std::function<void()> action);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Kind { Frames, Time, Condition };
    struct Pending {
        Kind kind = Kind::Frames;
        int32_t delayFrames = 1;  // Frames: counted from admission
        int32_t delayTime = 0;    // Time: milliseconds after initTime
        double initTime = 0;
        std::function<bool()> condition;
        std::function<void()> action;
    };
    // Frame and time actions wait in heaps ordered by when they fall due (then admission), so a
    // frame looks only at the ones due; conditions have to be asked every frame.
    struct Due {
        double at;     // frame step count or wall-clock second
        uint64_t seq;  // admission order
        Pending pending;
    };

    // An action that throws is logged and counts as finished, so it is never tried again.
    static bool RunGuarded(Pending& pending);
    static bool TimeIsUp(const Pending& pending, double now);
    void AdmitScheduledActions();
    static void PushDue(std::vector<Due>& heap, Due due);
    static void TakeDue(std::vector<Due>& heap, double upTo, std::vector<Due>& out);

    std::vector<Pending> m_scheduled;  // until the end of the frame
    std::vector<Due> m_byFrame, m_byTime;
    std::vector<Due> m_conditions;  // admission order
    std::vector<Due> m_ready;       // this step's due frame and time actions, reused
    uint64_t m_admitted = 0;
    int64_t m_steps = 0;  // frame steps run by this service
    Engine::HookId m_endOfFrameHook = 0;
};

}  // namespace bg
