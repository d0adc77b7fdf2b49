/*
 * Notes the unscaled time in Awake and destroys the whole object, not just this component, once
 * m_duration has passed.
 */
#include "world/AutoDestroy.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace bg {

void AutoDestroy::Awake() {
    m_tmBegin = static_cast<float>(Time::unscaledTime());
}

void AutoDestroy::Update() {
    if (static_cast<float>(Time::unscaledTime()) - m_tmBegin >= m_duration) Destroy(&gameObject());
}

BG_REGISTER_COMPONENT(AutoDestroy, Component, BG_FIELD(m_duration))

}  // namespace bg
