#pragma once
#include <string>
#include <string_view>

namespace bg {

class FileUtilis {
public:
    static constexpr std::string_view PATH_SEPARATOR = "/\\";
    // Creates the folder and any missing parents, outermost first.
    static bool CreateDirectory(const std::string& strDirectoryPath);
};

}  // namespace bg
