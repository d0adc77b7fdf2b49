#pragma once
// Packaged resources under the assets folder, named by path without extension:
// "Prefab/Balloon" is assets/Prefab/Balloon.json, "MapData/MapData_1" is assets/MapData/MapData_1.json.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Template.h"

namespace bg {

class Resources {
public:
    // Cached after the first load. None (and an error line) when missing or invalid.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // Text resources: .json, .txt or .bytes. None when missing, without an error line.
    static std::optional<std::string> LoadText(std::string_view path);
    // The file behind a resource path, or none.
    static std::optional<std::string> FindFile(std::string_view path,
                                               std::initializer_list<std::string_view> extensions);
    static void ClearCache();
};

}  // namespace bg
