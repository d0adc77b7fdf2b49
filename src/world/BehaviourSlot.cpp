/*
 * Builds components from class names held in template fields and attaches them to its own object.
 * Awake passes each non-empty name to Add, which creates the component through the registry, fills
 * its fields by way of SetField and attaches it last.
 */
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
    // A registered type without a create function is skipped silently too.
    if (!type || !type->create) return;
    auto component = type->create();
    // Fields are set before attaching, so the component already has its values when it joins the
    // object. If the values are not an object, it is still added, with its defaults.
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it)
            SetField(*component, *type, it.key(), it.value());
    } else {
        Log::Error("BehaviourSlot on {}: the values of \"{}\" must be a JSON object.", gameObject().name(),
                   typeName);
    }
    // Off before it is attached, so that it does not start until switched on.
    component->setEnabled(enabled);
    gameObject().AddComponent(std::move(component));
}

void BehaviourSlot::SetField(Component& component, const ComponentType& type, const std::string& name,
                             const nlohmann::json& value) const {
    const ComponentField* field = type.FindField(name);
    if (!field) {
        Log::Error("BehaviourSlot on {}: component \"{}\" has no field \"{}\".", gameObject().name(),
                   type.name, name);
        return;
    }
    try {
        // A value of the wrong type costs only this field: the exception is logged and Add goes on
        // with the next one.
        field->set(component, value);
    } catch (const nlohmann::json::exception& e) {
        Log::Error("BehaviourSlot on {}: field \"{}\" of \"{}\": {}", gameObject().name(), name, type.name,
                   e.what());
    }
}

BG_REGISTER_COMPONENT(BehaviourSlot, Component, BG_FIELD(m_pathFollower), BG_FIELD(m_behaviour),
                      BG_FIELD(m_behaviourFields))

}  // namespace bg
