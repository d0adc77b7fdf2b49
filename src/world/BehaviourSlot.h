#pragma once
// Gives a computer-steered role its path follower and its behaviour variant by class name, so that
// a role template names them before their classes exist: a name the component registry does not
// know adds nothing, and the role simply stands. Listed first among the role's components, so that
// the role finds both when it is created.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"

namespace bg {

class BehaviourSlot : public Component {
    BG_COMPONENT(BehaviourSlot)
protected:
    void Awake() override;

private:
    // The component with those field values; a behaviour comes switched off, for the host to
    // switch on.
    void Add(const std::string& typeName, const nlohmann::json& fields, bool enabled);
    // Logs what it cannot set.
    void SetField(Component& component, const ComponentType& type, const std::string& name,
                  const nlohmann::json& value) const;

    std::string m_pathFollower;  // "AutoFindPath"
    std::string m_behaviour;     // "ActionBomber", ...
    nlohmann::json m_behaviourFields = nlohmann::json::object();
};

}  // namespace bg
