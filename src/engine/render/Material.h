#pragma once
// Materials are JSON files under assets/Material/, e.g. assets/Material/Ground/Ground1.json:
//   { "shader": "Lit", "color": "#6DBE45", "texture": "Checker", "tiling": [31, 19],
//     "transparent": false, "emission": 0, "colors": { "_To": "#FFFFFF", "_Alt": "#7CCB52" } }
// Every member is optional. "shader" is "Lit" or "Unlit"; "texture" names a procedural texture
// ("Checker", ...) or an image resource ("Textures/RoleIconAtlas"); "colors" are named colour
// properties (team colours go to "_To"). "additive": true adds the colour onto what lies behind (glows,
// fire), weighted by its alpha; it implies "transparent".
#include <memory>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace bg {

class Material {
public:
    enum class Shader { Lit, Unlit };

    // Cached by path; none (with an error line naming the file) when missing or invalid.
    static std::shared_ptr<const Material> Load(std::string_view path);
    static std::shared_ptr<Material> Parse(std::string_view jsonText, const std::string& source);

    std::string name;
    Shader shader = Shader::Lit;
    Color color = Color::white;
    std::string texture;
    Vector2 tiling{1, 1};
    bool transparent = false;
    bool additive = false;
    float emission = 0;

    bool HasColor(std::string_view property) const {
        return m_colors.find(std::string(property)) != m_colors.end();
    }
    // The named colour, or `color` for "_Color" and unknown names.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    const tsl::ordered_map<std::string, Color>& colors() const { return m_colors; }

private:
    tsl::ordered_map<std::string, Color> m_colors;
};

}  // namespace bg
