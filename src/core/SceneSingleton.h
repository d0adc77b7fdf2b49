#pragma once
#include <mutex>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace bg {

// The single instance of a scene component T: found in the scene or made on first access, kept
// across scene changes; a second copy destroys itself. Subclasses that override Awake call
// AwakeSingleton() first and stop when it answers false; overrides of OnDestroy call the base.
template <typename T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (T* t = s_instance.get()) return t;
        std::lock_guard lock(s_lock);
        if (T* t = s_instance.get()) return t;
        if (T* found = Engine::Instance().FindObjectOfType<T>(true)) {
            s_instance = found;
            return found;
        }
        const std::string name = TypeName<T>();
        Log::Info("SceneSingleton: no {0} in the scene, creating its single instance.", name);
        SceneObject* go = SceneObject::Create(name);
        T* made = go->AddComponent<T>();
        if (!s_instance) s_instance = made;
        return s_instance.get();
    }
    static bool HasInstance() { return s_instance.get() != nullptr; }

protected:
    void Awake() override { AwakeSingleton(); }
    void OnDestroy() override {
        if (s_instance.get() == this) s_instance.reset();
    }

    // False when another instance exists: this copy then destroys itself.
    bool AwakeSingleton() {
        T* self = static_cast<T*>(this);
        if (!s_instance) {
            s_instance = self;
        } else if (s_instance.get() != self) {
            Engine::Instance().Destroy(this);
            return false;
        }
        gameObject().DontDestroyOnLoad();
        return true;
    }

private:
    static inline Ref<T> s_instance;
    // Recursive: a T's Awake may itself ask for Instance() while it is being made.
    static inline std::recursive_mutex s_lock;
};

}  // namespace bg
