/*
 * Hands out scene objects by template path, reusing returned ones before it instantiates new ones.
 * One map holds the idle objects of each path; the other maps the instance id of an object handed
 * out to its path, which tells TakeBackSceneObject the idle list it belongs to.
 */
#include "core/SceneObjectPool.h"

#include <algorithm>

#include "engine/Resources.h"

namespace bg {

SceneObject* SceneObjectPool::LoadSceneObject(const std::string& templatePath, Transform* parent) {
    if (templatePath.empty()) return nullptr;
    SceneObject* go = nullptr;
    if (auto it = m_dictIdleGO.find(templatePath); it != m_dictIdleGO.end()) {
        auto& idle = it.value();
        while (!idle.empty() && !go) {  // an idle object destroyed by someone else is skipped
            go = idle.back().get();
            idle.pop_back();
        }
    }
    if (go) {
        go->SetActive(true);
        go->transform().SetParent(parent, false);
    } else {
        auto tmpl = Resources::LoadTemplate(templatePath);
        if (!tmpl) return nullptr;
        go = Instantiate(*tmpl, parent);
    }
    m_dictGoInUse[go->GetInstanceID()] = templatePath;
    return go;
}

void SceneObjectPool::TakeBackSceneObject(SceneObject* go) {
    if (!go || !go->IsAlive()) return;
    auto inUse = m_dictGoInUse.find(go->GetInstanceID());
    if (inUse == m_dictGoInUse.end()) return;
    go->transform().SetParent(&transform(), false);
    go->SetActive(false);
    auto& idle = m_dictIdleGO[inUse->second];
    // The in-use entry outlives the return, so a second return of the same object gets this far;
    // listing it twice would hand it to two callers.
    if (std::find(idle.begin(), idle.end(), go) == idle.end()) idle.emplace_back(go);
}

size_t SceneObjectPool::IdleCount(const std::string& templatePath) const {
    auto it = m_dictIdleGO.find(templatePath);
    if (it == m_dictIdleGO.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return r.get(); }));
}

}  // namespace bg
