#include "world/BehaviourSlot.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace bg {

void BehaviourSlot::Awake() {
    if (!m_pathFollower.empty()) Add(m_pathFollower, nlohmann::json::object(), true);
    if (!m_behaviour.empty()) Add(m_behaviour, m_behaviourFields, false);
}

void BehaviourSlot::Add(const std::string& typeName, const nlohmann::json& fields, bool enabled) {
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type || !type->create) return;
    auto component = type->create();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const ComponentField* field = type->FindField(it.key());
        if (!field) {
            Log::Error("BehaviourSlot on {}: component \"{}\" has no field \"{}\".", gameObject().name(), typeName,
                       it.key());
            continue;
        }
        try {
            field->set(*component, it.value());
        } catch (const nlohmann::json::exception& e) {
            Log::Error("BehaviourSlot on {}: field \"{}\" of \"{}\": {}", gameObject().name(), it.key(), typeName,
                       e.what());
        }
    }
    // Off before it is attached, so that it does not start until switched on.
    component->setEnabled(enabled);
    gameObject().AddComponent(std::move(component));
}

BG_REGISTER_COMPONENT(BehaviourSlot, Component, BG_FIELD(m_pathFollower), BG_FIELD(m_behaviour),
                      BG_FIELD(m_behaviourFields))

}  // namespace bg
