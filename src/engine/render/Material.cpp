/*
 * Turns JSON text into Material objects and shares each cached one between callers that ask for
 * the same path. Load tries the cache, then finds and reads the file, hands the text to Parse and
 * stores the result under the path as requested. Parse is strict: malformed JSON or an unknown
 * member refuses the whole material, not just that member.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/Files.h"

namespace bg {
namespace {
std::mutex g_materialMutex;
// Built on first use, so it exists however early Load is called. Hold g_materialMutex while
// touching it.
std::unordered_map<std::string, std::shared_ptr<const Material>>& MaterialCache() {
    static std::unordered_map<std::string, std::shared_ptr<const Material>> cache;
    return cache;
}
}  // namespace

Color Material::GetColor(std::string_view property) const {
    auto it = m_colors.find(std::string(property));
    return it == m_colors.end() ? color : it->second;
}

// "_Color" goes to the base colour, which GetColor also falls back to for names it does not find.
void Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color")
        color = value;
    else
        m_colors[std::string(property)] = value;
}

std::shared_ptr<Material> Material::Parse(std::string_view jsonText, const std::string& source) {
    using nlohmann::json;
    auto m = std::make_shared<Material>();
    m->name = source;
    try {
        const json j = json::parse(jsonText);
        // Throwing the JSON library's own exception type sends these refusals through the same
        // catch as parse and conversion errors.
        if (!j.is_object()) throw json::type_error::create(302, "a material must be a JSON object", &j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "shader") {
                const auto s = v.get<std::string>();
                if (s == "Lit")
                    m->shader = Shader::Lit;
                else if (s == "Unlit")
                    m->shader = Shader::Unlit;
                else
                    throw json::type_error::create(302, "unknown shader \"" + s + "\"", &v);
            } else if (key == "color") {
                m->color = v.get<Color>();
            } else if (key == "texture") {
                m->texture = v.get<std::string>();
            } else if (key == "tiling") {
                m->tiling = v.get<Vector2>();
            } else if (key == "transparent") {
                m->transparent = v.get<bool>();
            } else if (key == "additive") {
                m->additive = v.get<bool>();
            } else if (key == "emission") {
                m->emission = v.get<float>();
            } else if (key == "colors") {
                if (!v.is_object()) throw json::type_error::create(302, "\"colors\" must be an object", &v);
                for (auto c = v.begin(); c != v.end(); ++c)
                    m->m_colors[c.key()] = c.value().get<Color>();
            } else {
                throw json::type_error::create(302, "unknown member \"" + key + "\"", &v);
            }
        }
    } catch (const json::exception& e) {
        Log::Error("Material {} refused: {}", source, e.what());
        return nullptr;
    }
    return m;
}

std::shared_ptr<const Material> Material::Load(std::string_view path) {
    const std::string key(path);
    {
        // The lock is dropped before the file is read, so a slow load does not hold up other
        // threads. Two threads may then parse the same path; the later store replaces the entry,
        // and the earlier material lives on through its shared_ptr.
        std::lock_guard lock(g_materialMutex);
        if (auto it = MaterialCache().find(key); it != MaterialCache().end()) return it->second;
    }
    auto file = Resources::FindFile(path, {".json"});
    if (!file) {
        Log::Error("Material.Load: no material at \"{}\".", key);
        return nullptr;
    }
    auto text = Files::ReadAllText(*file);
    if (!text) return nullptr;
    std::shared_ptr<const Material> m = Parse(*text, *file);
    // Failures are not cached, so the next Load of that path tries the file again.
    if (m) {
        std::lock_guard lock(g_materialMutex);
        MaterialCache()[key] = m;
    }
    return m;
}

}  // namespace bg
