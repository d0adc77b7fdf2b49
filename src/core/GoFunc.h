#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace bg {

// Template loading and child clean-up.
class GoFunc {
public:
    template <typename T>
    static T* LoadSceneObject(const std::string& templatePath, Transform* parent, bool bInitTransform) {
        auto tmpl = Resources::LoadTemplate(templatePath);
        return tmpl ? LoadSceneObject<T>(*tmpl, parent, bInitTransform) : nullptr;
    }
    // An instance without a T is destroyed at once.
    template <typename T>
    static T* LoadSceneObject(const Template& tmpl, Transform* parent, bool bInitTransform) {
        SceneObject* go = bg::Instantiate(tmpl, parent);
        T* t = go->GetComponent<T>();
        if (!t) {
            Engine::Instance().DestroyImmediate(go);
            return nullptr;
        }
        if (bInitTransform) {
            Transform& tr = go->transform();
            tr.setLocalPosition(Vector3::zero);
            tr.setLocalScale(Vector3::one);
            tr.setLocalRotation(Quaternion::identity);
        }
        return t;
    }
    static SceneObject* Instantiate(const std::string& templatePath, Transform* parent);
    // With bIgnoreInactive, inactive children stay (lists keep their hidden entry template that way).
    static void DestroyChild(Transform* node, bool bIgnoreInactive);
    // The target was an engine object and has been destroyed, though still referenced.
    template <typename T>
    static bool IsObjectDestroyedWaitGC(const Ref<T>& objTarget) {
        return objTarget.IsDestroyed();
    }
};

}  // namespace bg
