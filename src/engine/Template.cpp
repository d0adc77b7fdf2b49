/*
 * Turns JSON text into a checked tree of nodes, builds live scene objects from such a tree, and
 * keeps the table of layer names. While parsing, component types and field names are looked up in
 * the registry and field values are checked; the first problem refuses the whole template.
 * Instantiate then walks the tree through Build, which creates each object with its components and
 * children, and activates the root last. Build uses the type pointers found while parsing, so the
 * registry's entries must outlive the templates.
 */
#include "engine/Template.h"

#include <array>
#include <mutex>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace bg {
namespace {

using nlohmann::json;

// Reports the first problem with its place in the tree ("Balloon/Body: ...").
struct ParseError {
    std::string text;
};

// Rethrows a JSON conversion error as a ParseError, the one type Parse catches around ParseNode,
// so that it is reported with its place in the tree.
Vector3 ReadVector3(const json& j, const std::string& where, const char* member) {
    try {
        return j.get<Vector3>();
    } catch (const json::exception& e) {
        throw ParseError{fmt::format("{}: member \"{}\": {}", where, member, e.what())};
    }
}

// Checks a component against its registered type and copies its fields as raw JSON. No component
// is created yet; Build applies the values.
TemplateComponent ParseComponent(const json& j, const std::string& where) {
    if (!j.is_object()) throw ParseError{where + ": a component must be a JSON object"};
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) throw ParseError{where + ": a component without \"type\""};
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) throw ParseError{fmt::format("{}: unknown component \"{}\"", where, typeName)};
    if (!type->create) throw ParseError{fmt::format("{}: component \"{}\" is abstract", where, typeName)};
    TemplateComponent out;
    out.type = type;
    out.fields = json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        const ComponentField* field = type->FindField(it.key());
        if (!field)
            throw ParseError{
                fmt::format("{}: component \"{}\" has no field \"{}\"", where, typeName, it.key())};
        try {
            field->check(it.value());
        } catch (const json::exception& e) {
            throw ParseError{
                fmt::format("{}: field \"{}\" of component \"{}\": {}", where, it.key(), typeName, e.what())};
        }
        out.fields[it.key()] = it.value();
    }
    return out;
}

TemplateNode ParseNode(const json& j, const std::string& parentPath) {
    if (!j.is_object())
        throw ParseError{(parentPath.empty() ? "root" : parentPath) + ": an object must be a JSON object"};
    TemplateNode node;
    // Read ahead of the other members, since their error messages need the path made from it: a
    // child "Body" of "Balloon" reports as "Balloon/Body".
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string())
        throw ParseError{(parentPath.empty() ? "root" : parentPath) + ": an object without a \"name\" text"};
    node.name = nameIt->get<std::string>();
    const std::string where = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "name") continue;
        if (key == "active") {
            if (!v.is_boolean()) throw ParseError{where + ": \"active\" must be true or false"};
            node.active = v.get<bool>();
        } else if (key == "layer") {
            if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
                node.layer = v.get<int>();
            } else if (v.is_string()) {
                // An unknown name claims a free layer, which stays claimed even if the template is
                // refused later.
                node.layer = Layers::NameToLayer(v.get<std::string>());
                if (node.layer < 0)
                    throw ParseError{where + ": no free layer for \"" + v.get<std::string>() + "\""};
            } else {
                throw ParseError{where + ": \"layer\" must be a layer name or a number from 0 to 31"};
            }
        } else if (key == "tag") {
            if (!v.is_string()) throw ParseError{where + ": \"tag\" must be a text"};
            node.tag = v.get<std::string>();
        } else if (key == "position") {
            node.position = ReadVector3(v, where, "position");
        } else if (key == "rotation") {
            node.rotation = ReadVector3(v, where, "rotation");
        } else if (key == "scale") {
            node.scale = ReadVector3(v, where, "scale");
        } else if (key == "components") {
            if (!v.is_array()) throw ParseError{where + ": \"components\" must be an array"};
            for (const json& c : v)
                node.components.push_back(ParseComponent(c, where));
        } else if (key == "children") {
            if (!v.is_array()) throw ParseError{where + ": \"children\" must be an array"};
            for (const json& c : v)
                node.children.push_back(ParseNode(c, where));
        } else {
            // Unknown keys are errors, so a misspelled member is reported rather than ignored.
            throw ParseError{fmt::format("{}: unknown member \"{}\"", where, key)};
        }
    }
    return node;
}

// Sets up one object, then its children recursively. The active flag is a parameter because
// Instantiate passes false for the root whatever the template says; children get their own flag.
SceneObject* Build(const TemplateNode& node, Transform* parent, const std::string& source, bool activeSelf) {
    SceneObject* obj = Engine::Instance().CreateObject(node.name, parent);
    // Comes before the components are attached: below an inactive root Attach runs no hooks, so
    // Awake does not see half-set fields.
    obj->SetActive(activeSelf);
    obj->setLayer(node.layer);
    obj->setTag(node.tag);
    Transform& t = obj->transform();
    t.setLocalPosition(node.position);
    t.setLocalEulerAngles(node.rotation);
    t.setLocalScale(node.scale);
    for (const TemplateComponent& tc : node.components) {
        Component* c = obj->AddComponent(tc.type->create());
        for (auto it = tc.fields.begin(); it != tc.fields.end(); ++it) {
            const ComponentField* field = tc.type->FindField(it.key());
            // A setter that throws a JSON exception costs only that field: the error is logged and
            // the rest of the tree is still built.
            try {
                field->set(*c, it.value());
            } catch (const json::exception& e) {
                Log::Error("Template {}: object \"{}\", field \"{}\" of \"{}\": {}", source, node.name,
                           it.key(), tc.type->name, e.what());
            }
        }
    }
    for (const TemplateNode& child : node.children)
        Build(child, &t, source, child.active);
    return obj;
}

std::mutex g_layerMutex;
std::array<std::string, 32>& LayerNames() {
    // Slots 3, 6 and 7 are left unnamed, and NameToLayer does not hand them out, since it places
    // new names from 8 up.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string_view jsonText, const std::string& source) {
    json j;
    try {
        j = json::parse(jsonText);
    } catch (const json::exception& e) {
        Log::Error("Template {} is not valid JSON: {}", source, e.what());
        return nullptr;
    }
    auto tmpl = std::shared_ptr<Template>(new Template());
    tmpl->m_source = source;
    try {
        tmpl->m_root = ParseNode(j, "");
    } catch (const ParseError& e) {
        Log::Error("Template {} refused: {}", source, e.text);
        return nullptr;
    }
    return tmpl;
}

SceneObject* Instantiate(const Template& tmpl, Transform* parent) {
    // The root starts inactive so that Awake and OnEnable run only once every field is set.
    SceneObject* root = Build(tmpl.root(), parent, tmpl.source(), false);
    // Runs the hooks through the finished tree, a parent's before its children's. If the
    // template's root is inactive, or the parent is, they wait for a later activation.
    root->SetActive(tmpl.root().active);
    return root;
}

// A name not yet in the table takes the first empty slot from 8 up: the first new name gets 8, the
// next 9. After 24 new names the table is full and the result is -1.
int Layers::NameToLayer(std::string_view name) {
    std::lock_guard lock(g_layerMutex);
    auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    for (int i = 8; i < 32; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    return -1;
}

// Returns a copy made under the lock. The result is empty for a number outside 0 to 31 as well as
// for an unnamed layer.
std::string Layers::LayerToName(int layer) {
    std::lock_guard lock(g_layerMutex);
    return layer >= 0 && layer < 32 ? LayerNames()[layer] : std::string();
}

// Goes through NameToLayer, so an unknown name claims a layer here too. "Default" and "UI" are
// layers 0 and 5 and give 1 | 32 = 33; a name that gets no layer adds no bit.
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace bg
