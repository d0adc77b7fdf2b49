/*
 * Enabling and its notifications are settled here, while hook lists, sleeping and routines are
 * handed to the single Engine instance.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace bg {

Component::~Component() = default;

void Component::FixedUpdate() {
    // Reached without an override, or from one that calls its base, which would then also mark the
    // hook as unused.
    m_baseHooks |= 1u << kFixedUpdateList;
}

void Component::Update() {
    m_baseHooks |= 1u << kUpdateList;
}

void Component::LateUpdate() {
    m_baseHooks |= 1u << kLateUpdateList;
}

void Component::Sleep(Hook hook) {
    Engine::Instance().SetAsleep(this, static_cast<List>(hook), true);
}

void Component::Wake(Hook hook) {
    Engine::Instance().SetAsleep(this, static_cast<List>(hook), false);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_owner && m_owner->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before Awake or while the object is inactive only the flag changes, and no hook is called
    // from here.
    if (!m_awoken || !m_owner->activeInHierarchy() || !IsAlive()) return;
    try {
        if (enabled && !m_enableNotified) {
            // Set before the call, so a hook that calls setEnabled again still gets OnEnable and
            // OnDisable in pairs.
            m_enableNotified = true;
            OnEnable();
        } else if (!enabled && m_enableNotified) {
            m_enableNotified = false;
            OnDisable();
        }
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    return Engine::Instance().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    Engine::Instance().StopRoutine(id);
}

void Component::StopAllRoutines() {
    Engine::Instance().StopRoutines(*this);
}

}  // namespace bg
