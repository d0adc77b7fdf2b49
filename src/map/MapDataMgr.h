#pragma once
// Finds, reads and caches map records: built-in stages among the packaged resources under
// "MapData/", custom maps as "<name>.txt" in the data folder's "CustomMap/".
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "map/MapData.h"

namespace bg {

class MapDataMgr {
public:
    static MapDataMgr& Instance();

    // The persistent data folder followed by "/CustomMap/".
    std::string customMapFolder() const;

    // The cached record of stage nStage (the same object every time, so edits to it are seen by
    // later calls), loaded from "MapData_<nStage>" on first use; none for a stage without a map.
    std::shared_ptr<MapData> GetStageMapData(int nStage);
    // The last stage of the unbroken run of packaged stage maps from stage 1 up to maxStage; 0
    // when stage 1 is missing. Looked up each time, so that it follows the packaged maps.
    static int LastStage(int maxStage);
    // A fresh record, not cached; none (with an error line) when the map cannot be read.
    std::shared_ptr<MapData> LoadMapData(const std::string& mapName, bool bBuiltInMap);
    // A custom map to play: also none (with an error line) when it fails the map checks.
    std::shared_ptr<MapData> LoadPlayableCustomMap(const std::string& mapName);
    // Why a custom map cannot be played (it does not read, or the first problem the map checks
    // find); empty when it can. Reads the file each time, and logs nothing.
    std::string CustomMapProblem(const std::string& mapName) const;
    bool IsCustomMapExist(const std::string& mapName) const;
    // Rebuilds the list of custom map names from the folder.
    void SearchAllCustomMap();
    const std::vector<std::string>& GetAllCustomMap() const { return m_listCustomMap; }

    // A map name stays inside its folder and within what a file name may hold: not empty, no "..",
    // no '/', '\\' or control character, at most kMaxMapNameBytes bytes. Names from players and from
    // the network pass through here.
    static bool IsValidMapName(std::string_view mapName) { return MapNameProblem(mapName).empty(); }
    // Why a name is refused, as the end of a sentence ("contains a path separator"); empty when valid.
    static std::string MapNameProblem(std::string_view mapName);
    static constexpr size_t kMaxMapNameBytes = 100;

private:
    MapDataMgr() = default;
    // The record, or none with the reason.
    std::shared_ptr<MapData> ReadMap(const std::string& mapName, bool bBuiltInMap, std::string& reason) const;

    tsl::ordered_map<int, std::shared_ptr<MapData>> m_dictStageMap;
    std::vector<std::string> m_listCustomMap;
};

}  // namespace bg
