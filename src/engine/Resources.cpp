/*
 * Turns a resource path into a file under the assets folder and loads it as raw text or as a
 * parsed template. Both loaders go through FindFile, which refuses malformed paths before touching
 * the disk. Parsed templates are kept in one mutex-guarded cache and shared with the callers,
 * while text is read anew on each call.
 */
#include "engine/Resources.h"

#include <mutex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace bg {
namespace {
std::mutex g_cacheMutex;
std::unordered_map<std::string, std::shared_ptr<const Template>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const Template>> cache;
    return cache;
}

// Resource paths come from data files too; keep them inside the assets folder.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // Checks each piece between slashes. The bound is <= so that a trailing slash yields a last,
    // empty piece: for "a/" start reaches 2, equal to the size, and the path is refused.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}
}  // namespace

std::optional<std::string> Resources::FindFile(std::string_view path,
                                               std::initializer_list<std::string_view> extensions) {
    if (!IsSafeResourcePath(path)) return std::nullopt;
    const std::string base = Platform::AssetsPath() + "/" + std::string(path);
    for (std::string_view ext : extensions) {
        std::string file = base + std::string(ext);
        if (Files::Exists(file) && !Files::IsDirectory(file)) return file;
    }
    return std::nullopt;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    const std::string key(path);
    {
        // The lock covers only the lookup, so two threads may parse the same path at once. The
        // later one then replaces the entry, and the earlier result lives on through its
        // shared_ptr.
        std::lock_guard lock(g_cacheMutex);
        if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    }
    auto file = FindFile(path, {".json"});
    if (!file) {
        Log::Error("Resources.LoadTemplate: no template at \"{}\".", key);
        return nullptr;
    }
    auto text = Files::ReadAllText(*file);
    if (!text) return nullptr;
    auto tmpl = Template::Parse(*text, *file);
    // A failure is not remembered, so the next call tries the file again.
    if (tmpl) {
        std::lock_guard lock(g_cacheMutex);
        Cache()[key] = tmpl;
    }
    return tmpl;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = FindFile(path, {".json", ".txt", ".bytes"});
    if (!file) return std::nullopt;
    return Files::ReadAllText(*file);
}

void Resources::ClearCache() {
    std::lock_guard lock(g_cacheMutex);
    Cache().clear();
}

}  // namespace bg
