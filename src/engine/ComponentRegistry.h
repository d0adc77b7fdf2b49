#pragma once
// Components register by class name with a table of the fields a template may set:
//
//   class Balloon : public Role {
//       BG_COMPONENT(Balloon)
//   protected:
//       float m_moveSpeed = 1;
//   };
//   // in Balloon.cpp, inside namespace bg:
//   BG_REGISTER_COMPONENT(Balloon, Role, BG_FIELD(m_moveSpeed))
//
// The base ("Role", or `Component` for none) lends its fields to the derived class. Abstract classes
// register with BG_REGISTER_ABSTRACT_COMPONENT and cannot appear in a template themselves.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"

namespace bg {

struct ComponentField {
    std::string name;
    // Throws nlohmann::json::exception when the value has the wrong shape.
    std::function<void(Component&, const nlohmann::json&)> set;
    // Checks a value without an object, so that templates are validated when they load.
    std::function<void(const nlohmann::json&)> check;
};

struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<ComponentField> fields;

    const ComponentField* FindField(std::string_view field) const;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    // `baseName` empty or "Component" for none; a base must be registered first in the same file or
    // be found later (resolved lazily).
    bool Register(std::string name, std::string baseName, std::function<std::unique_ptr<Component>()> create,
                  std::vector<ComponentField> fields);
    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    void ResolveBases() const;
    struct Entry {
        ComponentType type;
        std::string baseName;
    };
    mutable std::unordered_map<std::string, std::unique_ptr<Entry>> m_types;
    mutable bool m_resolved = false;
};

template <typename T>
struct ComponentFields;  // specialised by BG_REGISTER_COMPONENT; a friend of T, so it reaches m_ fields

template <typename Self, typename M>
ComponentField MakeComponentField(const char* name, M Self::*member) {
    return ComponentField{
        name,
        [member](Component& c, const nlohmann::json& j) { j.get_to(static_cast<Self&>(c).*member); },
        [](const nlohmann::json& j) {
            M probe{};
            j.get_to(probe);
        },
    };
}

}  // namespace bg

#define BG_COMPONENT(Type) friend struct ::bg::ComponentFields<Type>;

#define BG_FIELD(member) ::bg::MakeComponentField<Self>(#member, &Self::member)

#define BG_REGISTER_COMPONENT_IMPL(Type, Base, Create, ...)                                               \
    template <>                                                                                           \
    struct ComponentFields<Type> {                                                                        \
        using Self = Type;                                                                                \
        static std::vector<::bg::ComponentField> Get() { return {__VA_ARGS__}; }                          \
    };                                                                                                    \
    namespace {                                                                                           \
    [[maybe_unused]] const bool s_registered_##Type =                                                     \
        ::bg::ComponentRegistry::Instance().Register(#Type, #Base, Create, ComponentFields<Type>::Get()); \
    }

#define BG_REGISTER_COMPONENT(Type, Base, ...)                                                     \
    BG_REGISTER_COMPONENT_IMPL(                                                                    \
        Type, Base, []() -> std::unique_ptr<::bg::Component> { return std::make_unique<Type>(); }, \
        __VA_ARGS__)

#define BG_REGISTER_ABSTRACT_COMPONENT(Type, Base, ...) \
    BG_REGISTER_COMPONENT_IMPL(Type, Base, nullptr, __VA_ARGS__)
