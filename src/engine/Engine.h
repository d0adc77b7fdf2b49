#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace bg {

// Places in the frame where subsystems (input, transport, physics, rendering...) plug in.
enum class FramePhase {
    Input,        // input events
    Transport,    // network pump: host side, then local client
    PhysicsStep,  // after the components' FixedUpdate, once per fixed step
    EndOfFrame,   // after LateUpdate, before pending destruction
    Render,
};

// Owns the scene and runs the frame:
//   input → transport → fixed steps (FixedUpdate, physics) → Start/Update → routines → LateUpdate
//   → end of frame (hooks, pending destruction) → render.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);  // none: the system clock
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; made on first use with the system clock when none exists.
    static Engine& Instance();
    static bool HasInstance();

    // One frame lasting `dt` real seconds; a manual clock is advanced by `dt` first.
    void Step(double dt);
    // Frames at the target frame rate until Quit() (or `maxFrames` frames when above 0). Between
    // frames it waits in the idle wait (else it sleeps) instead of spinning.
    void Run(int64_t maxFrames = 0);
    // Waits up to `seconds` of real time for outside events and handles those that arrive, so that a
    // network message is answered at once instead of with the next frame; it returns after handling
    // some or when the time is up. The transport installs one; none (the default): a plain sleep.
    // A manual clock never idles.
    using IdleWait = std::function<void(double seconds)>;
    void SetIdleWait(IdleWait wait) { m_idleWait = std::move(wait); }
    void Quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    Clock& clock() { return *m_clock; }

    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Takes effect at the end of the frame. For a scene object, its children go with it.
    void Destroy(Object* target);
    void DestroyImmediate(Object* target);
    // Destroys every root object not kept across scenes (at the end of this frame).
    void ResetScene();

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (!o || o->pendingDestroy() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : m_objects) {
            if (!o || o->pendingDestroy() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }
    // An active object by name, or by a path "Root/Child/Grandchild" from a root object.
    SceneObject* Find(std::string_view nameOrPath) const;
    std::vector<SceneObject*> RootObjects() const;
    size_t objectCount() const;

    using HookId = uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // Timing state, read through Time.
    struct Timing {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, maximumDeltaTime = 1.0f / 3.0f;
        float fixedDeltaTime = 0.02f;
        int64_t frameCount = 0;
        int targetFrameRate = 60;
        double fixedAccumulator = 0;
        bool inFixedStep = false;
    };
    Timing& timing() { return m_timing; }

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineEntry {
        RoutineId id;
        const Component* owner;
        std::shared_ptr<LifeToken> ownerLife;
        Routine::Handle handle;
        bool stopRequested = false;
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };

    void Frame(double realDt);
    void IdleUntil(double seconds);
    void RunHooks(FramePhase phase);
    void RunPendingStarts();
    void RunHookList(Component::List list, void (Component::*hook)());
    void Unlist(Component* c, Component::List list);
    void SetAsleep(Component* c, Component::List list, bool asleep);
    void UnlistAll(Component* c);
    void RunRoutines();
    void ProcessPendingDestroy();
    void Compact();
    void RegisterComponent(Component* c);
    void DestroyObjectNow(SceneObject* obj);
    void DestroyComponentNow(Component* c);
    bool IsRoutineReady(const RoutineWait& w) const;
    void ResumeRoutine(size_t index, Routine::Handle h);
    void StopEntry(RoutineEntry& e);

    std::unique_ptr<Clock> m_clock;
    Timing m_timing;
    bool m_quit = false;
    double m_lastRealTime = 0;

    // Creation order. A destroyed object leaves a null slot; the list closes its holes only once
    // they are half of it, so that a frame with a removal does not rewrite the whole list.
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    size_t m_objectHoles = 0;
    // Per hook, the components that may override it, in registration order; then the components
    // not started yet. An entry is a component's address with its lowest bit set while it sleeps in
    // that hook (components start on a cache line, so the bit is free); holes are 0, as in m_objects.
    using ListEntry = uintptr_t;
    static constexpr ListEntry kAsleep = 1;
    std::vector<ListEntry> m_lists[Component::kListCount];
    size_t m_listHoles[Component::kListCount] = {};
    std::vector<Object*> m_pendingDestroy;
    std::vector<RoutineEntry> m_routines;
    RoutineId m_nextRoutineId = 1;
    RoutineId m_runningRoutine = 0;  // a running routine's frame must not be destroyed under it
    std::vector<Hook> m_hooks;
    HookId m_nextHookId = 1;
    IdleWait m_idleWait;
};

// Short forms on the engine of this process.
inline void Destroy(Object* target) {
    Engine::Instance().Destroy(target);
}
inline void DestroyImmediate(Object* target) {
    Engine::Instance().DestroyImmediate(target);
}

}  // namespace bg
