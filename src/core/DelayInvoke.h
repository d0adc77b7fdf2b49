#pragma once
// Runs parameterless actions later: after some frames, after some milliseconds of wall-clock time or
// once a condition holds. Real frames and the wall clock count, so pausing the game delays nothing.
#include <cstdint>
#include <functional>
#include <memory>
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
    class DelayAction {
    public:
        explicit DelayAction(std::function<void()> fn) : action(std::move(fn)) {}
        virtual ~DelayAction() = default;
        // Runs the action once it is due; true when it ran.
        virtual bool Invoke() = 0;

    protected:
        std::function<void()> action;
    };

    class DelayFrameAction final : public DelayAction {
    public:
        DelayFrameAction(int32_t frames, std::function<void()> fn);
        bool Invoke() override;

    private:
        int32_t delayFrames;
    };

    class DelayTimeAction final : public DelayAction {
    public:
        DelayTimeAction(int32_t milliseconds, std::function<void()> fn);
        bool Invoke() override;

        // The wall clock at the start of the running frame step, shared by every timed action.
        static inline double timeNow = 0;

    private:
        double initTime;
        int32_t delayTime;
    };

    class DelayConditionAction final : public DelayAction {
    public:
        DelayConditionAction(std::function<bool()> test, std::function<void()> fn);
        bool Invoke() override;

    private:
        std::function<bool()> condition;
    };

    // An action that throws is logged and counts as finished, so it is never tried again.
    static bool InvokeGuarded(DelayAction& delayAction);
    void AdmitScheduledActions();
    void RemoveFinishedActions();

    std::vector<std::unique_ptr<DelayAction>> delayActionList;
    std::vector<std::unique_ptr<DelayAction>> delayActionAddList;
    std::vector<const DelayAction*> delayActionRemoveList;  // in the order of delayActionList
    Engine::HookId m_endOfFrameHook = 0;
};

}  // namespace bg
