#pragma once
// Templates: JSON descriptions of a scene-object tree and its components, stored under assets/.
//
//   { "name": "Balloon", "active": true, "layer": "Default", "tag": "",
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Balloon", "m_moveSpeed": 1.5 } ],
//     "children": [ { "name": "Body", ... } ] }
//
// Every member but "name" is optional. "rotation" is Euler angles in degrees. An unknown member,
// component or field is refused when the template loads, with an error naming the file.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/SceneObject.h"

namespace bg {

struct ComponentType;

struct TemplateComponent {
    const ComponentType* type = nullptr;
    nlohmann::json fields;  // object of field name -> value
};

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // `source` names the file in error lines. Returns none after logging the reason.
    static std::shared_ptr<const Template> Parse(std::string_view jsonText, const std::string& source);

    const std::string& source() const { return m_source; }
    const TemplateNode& root() const { return m_root; }

private:
    std::string m_source;
    TemplateNode m_root;
};

// Makes the tree under `parent` (its local position, rotation and scale from the template). Awake
// and OnEnable run once the whole tree and its fields are in place.
SceneObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);

// Named scene layers; the first ones are fixed, later names get the next free number.
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    // -1 when all 32 are taken.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace bg
