/*
 * Keeps component types by name and links each to its base by pointer. Register stores only the
 * base's name; the next Find links the bases, and a later registration causes another pass.
 * Entries sit behind unique_ptr, so these pointers survive a rehash of the map.
 */
#include "engine/ComponentRegistry.h"

#include <algorithm>

#include "engine/Log.h"

namespace bg {

const ComponentField* ComponentType::FindField(std::string_view field) const {
    // Nearest class first, so a derived field hides a base field of the same name.
    for (const ComponentType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Register(std::string name, std::string baseName,
                                 std::function<std::unique_ptr<Component>()> create,
                                 std::vector<ComponentField> fields) {
    if (m_types.count(name)) {
        Log::Error("ComponentRegistry: \"{}\" is registered twice.", name);
        // The first registration stays in place.
        return false;
    }
    auto entry = std::make_unique<Entry>();
    entry->type.name = name;
    entry->type.create = std::move(create);
    entry->type.fields = std::move(fields);
    entry->baseName = baseName == "Component" ? std::string() : std::move(baseName);
    m_types.emplace(std::move(name), std::move(entry));
    m_resolved = false;
    return true;
}

void ComponentRegistry::ResolveBases() const {
    // Registration order across files is unknown, so bases are linked on first look-up.
    for (auto& [name, entry] : m_types) {
        if (entry->baseName.empty()) continue;
        auto it = m_types.find(entry->baseName);
        if (it == m_types.end()) {
            Log::Error("ComponentRegistry: base \"{}\" of \"{}\" is not registered.", entry->baseName, name);
            // The type can still be found, but with a null base it lacks the inherited fields; the
            // error returns only if a later registration causes another pass.
            continue;
        }
        entry->type.base = &it->second->type;
    }
    m_resolved = true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    if (!m_resolved) ResolveBases();
    auto it = m_types.find(std::string(name));
    return it == m_types.end() ? nullptr : &it->second->type;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_types)
        names.push_back(name);
    // The hash map has no fixed order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace bg
