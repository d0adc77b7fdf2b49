/*
 * Stamps the time in OnEnable rather than Awake, so a reused object counts afresh, and FixedUpdate
 * returns it to the pool.
 */
#include "world/AutoTakeBack.h"

#include "core/SceneObjectPool.h"
#include "engine/Time.h"

namespace bg {

void AutoTakeBack::OnEnable() {
    m_tmBegin = static_cast<float>(Time::time());
}

void AutoTakeBack::FixedUpdate() {
    if (static_cast<float>(Time::time()) - m_tmBegin >= m_duration)
        SceneObjectPool::Instance()->TakeBackSceneObject(&gameObject());
}

BG_REGISTER_COMPONENT(AutoTakeBack, Component, BG_FIELD(m_duration))

}  // namespace bg
