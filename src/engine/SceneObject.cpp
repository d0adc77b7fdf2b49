/*
 * Carries activation changes through the object tree and runs the component hooks that follow from
 * them. An object counts as active only when it and all its ancestors have their own flag set, so
 * SetActive compares that combined state before and after and walks the subtree only when it
 * changed. Flags on each component keep Awake from running twice and pair OnEnable with OnDisable.
 */
#include "engine/SceneObject.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace bg {
namespace {
template <typename Fn>
void GuardedHook(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}
}  // namespace

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return Engine::Instance().CreateObject(std::move(name), parent);
}

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

SceneObject::~SceneObject() {
    m_components.clear();  // before the transform and names, which their destructors may still read
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->gameObject().m_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Must be read before the flag changes. Under an inactive parent both states are false, so
    // only the flag changes and no hook runs.
    const bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    OnHierarchyActiveChanged(wasActive);
}

void SceneObject::OnHierarchyActiveChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now != wasActive) NotifyActivation(now);
}

void SceneObject::NotifyActivation(bool active) {
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_pendingDestroy && !c->IsAlive()) continue;
        if (active) {
            if (!c->m_awoken) {
                c->m_awoken = true;
                GuardedHook([c] { c->Awake(); });
            }
            // Awake may have disabled the component or deactivated the object, so both are checked
            // after it.
            if (c->m_enabled && !c->m_enableNotified && activeInHierarchy()) {
                c->m_enableNotified = true;
                GuardedHook([c] { c->OnEnable(); });
            }
        } else {
            if (c->m_enableNotified) {
                // Cleared before the hook, so a nested deactivation from OnDisable does not call
                // it again.
                c->m_enableNotified = false;
                GuardedHook([c] { c->OnDisable(); });
            }
            Engine::Instance().StopRoutines(*c);
        }
    }
    // A copy, since a hook may change the child list during the walk.
    const std::vector<Transform*> children = m_transform.children();
    for (Transform* child : children) {
        SceneObject& o = child->gameObject();
        // A child switched off by its own flag was inactive before and stays so; its subtree is
        // skipped.
        if (o.IsAlive() && o.m_activeSelf) o.NotifyActivation(active);
    }
}

// Takes ownership. On an inactive object no hook runs now; NotifyActivation makes up for it when
// the object becomes active.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->m_owner = this;
    m_components.push_back(std::move(component));
    Engine::Instance().RegisterComponent(c);
    if (activeInHierarchy()) {
        c->m_awoken = true;
        GuardedHook([c] { c->Awake(); });
        if (c->IsAlive() && !c->m_pendingDestroy && c->m_enabled && !c->m_enableNotified &&
            activeInHierarchy()) {
            c->m_enableNotified = true;
            GuardedHook([c] { c->OnEnable(); });
        }
    }
    return c;
}

bool SceneObject::IsPendingRemoval(const Component* c) {
    return c->m_pendingDestroy;
}

void SceneObject::DontDestroyOnLoad() {
    m_transform.root().gameObject().m_keepAcrossScenes = true;
}

}  // namespace bg
