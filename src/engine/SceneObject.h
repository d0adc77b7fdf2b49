/*
 * Declares the scene's node: a named object that owns its components and embeds the transform
 * through which its parent and children are reached. Component lookups use dynamic_cast over the
 * list in attachment order, so a base class also matches, and they pass over components marked for
 * destruction that are still in the list. The subtree lookups recurse through the transform's
 * children and visit a parent before its descendants.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace bg {

class Component;

class SceneObject : public Object {
public:
    // Creates an object in the engine's scene, under `parent` when given.
    static SceneObject* Create(std::string name = "SceneObject", Transform* parent = nullptr);
    ~SceneObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // The object's own flag only; it can be true while an inactive ancestor keeps
    // activeInHierarchy false.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // On an active object Awake, and OnEnable if the component is enabled, run before this
    // returns. Attach sets the owner only after T's constructor has run, so that constructor must
    // not use transform() or GetComponent().
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::unique_ptr<T>(new T(std::forward<A>(args)...));
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingRemoval(c.get())) return t;
        return nullptr;
    }
    // The first T, made (with no arguments) when there is none.
    template <typename T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsPendingRemoval(c.get())) out.push_back(t);
        return out;
    }
    // Depth first: this object, then each child's whole subtree in turn, so a match deep under the
    // first child beats one directly on the second. Without includeInactive, an inactive object
    // hides its whole subtree.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Starts at this object itself and pays no attention to active flags.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // Unlike the lookups above, this includes components pending destruction.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Kept when the scene is reset (applies to the root object of this one).
    void DontDestroyOnLoad();
    bool keptAcrossScenes() const { return m_keepAcrossScenes; }
    bool pendingDestroy() const { return m_pendingDestroy; }

private:
    friend class Engine;
    friend class Transform;
    explicit SceneObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    void OnHierarchyActiveChanged(bool wasActive);
    void NotifyActivation(bool active);
    static bool IsPendingRemoval(const Component* c);
    // Appends to one vector through the whole recursion, which gives the order: this object, the
    // first child's subtree, the second child's subtree.
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : m_transform.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }

    // The flags and the components in the object's first cache line, the transform's hot part (its
    // first members) in the second, the names after.
    bool m_activeSelf = true;
    bool m_keepAcrossScenes = false;
    bool m_pendingDestroy = false;
    int m_layer = 0;
    // Declared before m_transform, so by default it would be destroyed after it; the destructor
    // therefore clears it explicitly.
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform{*this};
    size_t m_engineSlot = 0;
    std::string m_name;
    std::string m_tag;
};

// The body needs the complete SceneObject, hence its place below the class. It goes through
// m_owner, so the component must already be attached.
template <typename T>
T* Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}

inline Transform& Component::transform() const {
    return m_owner->transform();
}

}  // namespace bg
