#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "core/SceneSingleton.h"
#include "engine/TypeName.h"

namespace bg {

// Recycles scene objects made from the same template.
class SceneObjectPool : public SceneSingleton<SceneObjectPool> {
public:
    // The most recently returned idle object of the path, made active under `parent`, or a new
    // instance of the template. None for an empty path or a missing template.
    SceneObject* LoadSceneObject(const std::string& templatePath, Transform* parent);
    template <typename T>
    T* LoadSceneObject(const std::string& templatePath, Transform* parent) {
        SceneObject* go = LoadSceneObject(templatePath, parent);
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        Log::Error(
            "SceneObjectPool.LoadSceneObject error: the template at \"{0}\" was loaded but has no {1} "
            "component.",
            templatePath, TypeName<T>());
        m_dictGoInUse.erase(go->GetInstanceID());
        return nullptr;
    }
    // Returns an object this pool made: inactive, under the pool's object, ready for reuse.
    void TakeBackSceneObject(SceneObject* go);

    size_t IdleCount(const std::string& templatePath) const;

private:
    tsl::ordered_map<std::string, std::vector<Ref<SceneObject>>> m_dictIdleGO;
    // By instance identifier: addresses of destroyed objects are reused.
    tsl::ordered_map<uint64_t, std::string> m_dictGoInUse;
};

}  // namespace bg
