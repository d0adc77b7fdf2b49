/*
 * Finds, reads and checks maps: built-in stages from the resources, custom ones from a folder
 * under the persistent data path. Both go through ReadMap, which checks the name, fetches the text
 * and has MapData parse it. LoadMapData logs failures on top of that, and GetStageMapData keeps
 * the stages it has loaded. Custom maps are read again on each call and count as playable only
 * when FindMapProblems reports nothing.
 */
#include "map/MapDataMgr.h"

#include <fmt/format.h>

#include "engine/DeviceScope.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "map/MapTool.h"

namespace bg {

namespace {
constexpr std::string_view kCustomMapEnding = ".txt";

// Puts the cell in front when the problem has one, as in "(3, 4): " followed by the description.
std::string DescribeProblem(const MapProblem& problem) {
    return problem.cell ? fmt::format("({0}, {1}): {2}", problem.cell->x, problem.cell->y, problem.what)
                        : problem.what;
}

}  // namespace

MapDataMgr& MapDataMgr::Instance() {
    return DeviceScope::Instance<MapDataMgr>([] { return new MapDataMgr(); });
}

std::string MapDataMgr::customMapFolder() const {
    return Platform::PersistentDataPath() + "/CustomMap/";
}

// Returns the rest of a sentence about the name, or an empty string when the name is acceptable.
// The limit counts bytes, so letters outside ASCII use up more than one in UTF-8.
std::string MapDataMgr::MapNameProblem(std::string_view mapName) {
    if (mapName.empty()) return "is empty";
    if (mapName == ".") return "is not a name";
    if (mapName.size() > kMaxMapNameBytes) return fmt::format("is longer than {0} bytes", kMaxMapNameBytes);
    if (mapName.find("..") != std::string_view::npos) return "contains \"..\"";
    for (const char c : mapName) {
        // char may be signed; without the cast the bytes of a UTF-8 letter would be negative and
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "contains a path separator";
        if (u < 0x20 || u == 0x7F) return "contains a control character";
    }
    return {};
}

// Callers asking for the same stage share one map object, so a change made through one pointer
// shows in all of them. A failed load is not remembered and is tried again next time.
std::shared_ptr<MapData> MapDataMgr::GetStageMapData(int nStage) {
    if (auto it = m_dictStageMap.find(nStage); it != m_dictStageMap.end()) return it->second;
    auto map = LoadMapData(fmt::format("MapData_{0}", nStage), true);
    if (!map) return nullptr;
    // The number asked for replaces whatever the file says.
    map->stageIndex = nStage;
    m_dictStageMap.emplace(nStage, map);
    return map;
}

int MapDataMgr::LastStage(int maxStage) {
    int stage = 0;
    // Counts up from stage 1 and stops at the first gap: with files for 1, 2 and 4 the result is
    // 2.
    while (stage < maxStage && Resources::FindFile(fmt::format("MapData/MapData_{0}", stage + 1), {".json"}))
        ++stage;
    return stage;
}

// Does not log but explains itself through `reason`, so that CustomMapProblem can ask about a map
// without filling the log.
std::shared_ptr<MapData> MapDataMgr::ReadMap(const std::string& mapName, bool bBuiltInMap,
                                             std::string& reason) const {
    // An unsafe name is treated as a file that cannot be read, never as a path.
    if (!IsValidMapName(mapName)) {
        reason = "not a plain map name";
        return nullptr;
    }
    // A custom file that is not a plain file or too large to be a map is refused before it is read,
    // so it can neither hang nor exhaust the game.
    const auto text = bBuiltInMap
                          ? Resources::LoadText("MapData/" + mapName)
                          : Files::ReadAllText(customMapFolder() + mapName + std::string(kCustomMapEnding),
                                               MapData::kMaxFileBytes);
    if (!text || text->empty()) {
        reason = "missing, unreadable or empty";
        return nullptr;
    }
    auto map = MapData::FromJson(*text, &reason);
    return map ? std::make_shared<MapData>(std::move(*map)) : nullptr;
}

std::shared_ptr<MapData> MapDataMgr::LoadMapData(const std::string& mapName, bool bBuiltInMap) {
    std::string reason;
    if (auto map = ReadMap(mapName, bBuiltInMap, reason)) return map;
    if (bBuiltInMap)
        Log::Error("MapDataMgr.LoadMapData error: load file {0} failed.", mapName);
    else
        Log::Error("MapDataMgr.LoadMapData error: read file {0} failed.", mapName);
    Log::Info("MapDataMgr.LoadMapData: {0}: {1}", mapName, reason);
    return nullptr;
}

std::shared_ptr<MapData> MapDataMgr::LoadPlayableCustomMap(const std::string& mapName) {
    std::shared_ptr<MapData> map = LoadMapData(mapName, false);
    if (!map) return nullptr;
    // A map can parse and still be unplayable, so the content is checked separately. Only the
    // first problem is logged.
    const std::vector<MapProblem> problems = FindMapProblems(*map);
    if (problems.empty()) return map;
    Log::Error("MapDataMgr.LoadPlayableCustomMap error: {0} cannot be played: {1}.", mapName,
               DescribeProblem(problems.front()));
    return nullptr;
}

// An empty result means the map can be played; otherwise it is the reading failure or the first
// problem found.
std::string MapDataMgr::CustomMapProblem(const std::string& mapName) const {
    std::string reason;
    const std::shared_ptr<MapData> map = ReadMap(mapName, false, reason);
    if (!map) return reason;
    const std::vector<MapProblem> problems = FindMapProblems(*map);
    return problems.empty() ? std::string() : DescribeProblem(problems.front());
}

bool MapDataMgr::IsCustomMapExist(const std::string& mapName) const {
    return IsValidMapName(mapName) &&
           Files::Exists(customMapFolder() + mapName + std::string(kCustomMapEnding));
}

void MapDataMgr::SearchAllCustomMap() {
    // Cleared before the folder check, so a missing folder leaves an empty list and not the
    // previous one.
    m_listCustomMap.clear();
    const std::string folder = customMapFolder();
    if (!Files::IsDirectory(folder)) return;
    // The listing logs its own failures.
    for (const std::string& file : Files::ListFiles(folder, "*.txt")) {
        // Cuts the ending off, as ReadMap adds it again: "cave.txt" is listed as "cave".
        std::string name = file.substr(0, file.size() - kCustomMapEnding.size());
        // A name that LoadMapData would refuse (".txt" alone, for one) is not offered.
        if (IsValidMapName(name)) m_listCustomMap.push_back(std::move(name));
    }
}

}  // namespace bg
