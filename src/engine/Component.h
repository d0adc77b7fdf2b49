#pragma once
#include <cstdint>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace bg {

class SceneObject;
class Transform;

// Behaviour attached to a scene object. The engine calls the hooks in this order: Awake (when the
// object is first active), OnEnable, Start (before the first FixedUpdate or Update), then every frame
// FixedUpdate (per fixed step), Update and LateUpdate; OnDisable and OnDestroy at the end. Inactive
// objects and disabled components get no per-frame calls.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *m_owner; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // The per-frame hooks a component can put to sleep.
    enum class Hook : uint8_t { FixedUpdate, Update, LateUpdate };
    bool isAsleep(Hook hook) const { return (m_sleeping >> static_cast<int>(hook)) & 1u; }

    // Runs the routine now until its first wait; it is stopped when this component is destroyed or
    // its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks. Their own versions tell the engine that a component leaves them alone,
    // and it stops calling them: a frame costs only the hooks that are used.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // For a hook that overrides one of those above and has nothing to do until something happens to
    // the component: the engine stops calling it until Wake, which is for the component to call on
    // every event that gives the hook work again. Awake again, it is called in its place among the
    // others, as if it had never slept; the walk passes a sleeping one without reading it.
    void Sleep(Hook hook);
    void Wake(Hook hook);

private:
    friend class SceneObject;
    friend class Engine;

    // The engine's lists, one per per-frame hook, and the one of components waiting for Start.
    enum List : uint8_t { kFixedUpdateList, kUpdateList, kLateUpdateList, kPendingStartList, kListCount };
    static_assert(static_cast<int>(Hook::FixedUpdate) == kFixedUpdateList &&
                  static_cast<int>(Hook::Update) == kUpdateList &&
                  static_cast<int>(Hook::LateUpdate) == kLateUpdateList);
    static constexpr uint32_t kNotListed = UINT32_MAX;

    // What a hook walk reads, next to the object's start: the less of a component a walk touches,
    // the fewer cache lines a frame with many of them reads.
    SceneObject* m_owner = nullptr;
    uint8_t m_baseHooks = 0;  // a bit per hook list whose base version ran
    uint8_t m_sleeping = 0;   // a bit per hook list, as Sleep and Wake set it
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false;  // OnEnable delivered and OnDisable not yet
    bool m_pendingDestroy = false;
    uint32_t m_listSlot[kListCount] = {kNotListed, kNotListed, kNotListed, kNotListed};
};

}  // namespace bg

// Component::GetComponent is defined there, once SceneObject is complete.
#include "engine/SceneObject.h"
