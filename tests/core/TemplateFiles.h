#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace bg::test {

// Writes <assets>/<path>.json, making the folders it needs.
inline void WriteTemplate(const std::string& assets, const std::string& path, const std::string& json) {
    const std::filesystem::path file = std::filesystem::path(assets) / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

}  // namespace bg::test
