/*
 * Creates a folder path by recursing to the nearest existing parent and making the missing levels
 * on the way back.
 */
#include "core/FileUtilis.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/platform/Files.h"

namespace bg {

bool FileUtilis::CreateDirectory(const std::string& strDirectoryPath) {
    if (strDirectoryPath.empty()) return false;
    if (Files::IsDirectory(strDirectoryPath)) return true;
    std::string path = strDirectoryPath;
    size_t sep = path.find_last_of(PATH_SEPARATOR);
    // One trailing separator is dropped, so "/a/b/" becomes "/a/b" with the parent "/a".
    if (sep != std::string::npos && sep == path.size() - 1) {
        path.pop_back();
        sep = path.find_last_of(PATH_SEPARATOR);
    }
    if (sep == std::string::npos) {
        Log::Error("FileUtilis.CreateDirectory error!");
        return false;
    }
    const std::string parent = path.substr(0, sep);
    // An empty parent means the root, which ends the recursion.
    if (!parent.empty() && !Files::IsDirectory(parent) && !CreateDirectory(parent)) return false;
    std::error_code ec;
    std::filesystem::create_directory(path, ec);
    if (ec) {
        Log::Error("FileUtilis.CreateDirectory error: {0}", ec.message());
        return false;
    }
    return true;
}

}  // namespace bg
