#pragma once
// The "map" sub-commands of blastgrid-tool: validate map files, and summarise one.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "map/MapData.h"

namespace bg {

struct MapProblem {
    std::optional<Vector2> cell;  // none for problems of the whole map
    std::string what;
};

// Structural problems that would make a map unplayable or unsafe to show: a map smaller than 1 x 1,
// start cells, blocks, items or roles off the map or not on whole cells, start cells and roles on
// blocks, kinds in the wrong layer or with no name, and role identifiers that are empty, repeated or
// differ from their key.
std::vector<MapProblem> FindMapProblems(const MapData& map);

// "size", "groundType", "playTime", "stageIndex", "starts", and counts of "blocks", "items" and
// "roles" by kind name.
std::string MapInfoJson(const MapData& map);

// A map file read as the map store reads one (size cap, strict reader); none with the reason.
std::optional<MapData> ReadMapFile(const std::string& file, std::string& reason);

// `map validate FILE...` (0 when every file passes, else one line per problem on stdout and 1) and
// `map info FILE`; 2 for a usage error.
int RunMapCommand(const std::vector<std::string>& args);

}  // namespace bg
