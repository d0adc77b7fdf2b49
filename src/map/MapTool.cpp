/*
 * Backs the "map" sub-commands of the command-line tool. RunMapCommand picks the sub-command, and
 * both read each file through ReadMapFile; "validate" then prints what FindMapProblems collects,
 * and "info" prints the JSON text built by MapInfoJson. Problems gather in a ProblemList, which
 * borrows the map and is emptied once at the end. Validation results go to stdout, while read
 * failures of "info" and the usage text go to stderr.
 */
#include "map/MapTool.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"

namespace bg {

namespace {

// The finite test is needed because trunc leaves an infinity unchanged, so it would compare equal
// and pass as whole.
bool IsWhole(float v) {
    return std::isfinite(v) && v == std::trunc(v);
}

// The upper bounds are exclusive: on a 15 x 13 map the last cell is (14, 12).
bool IsInside(const Vector2& cell, const Vector2& size) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y;
}

// Collects problems in the order they are found. It holds a reference to the map, so the map must
// outlive it.
class ProblemList {
public:
    explicit ProblemList(const MapData& map) : m_map(map) {}

    void Add(std::optional<Vector2> cell, std::string what) { m_problems.push_back({cell, std::move(what)}); }

    // False (with a problem about `subject`) when the cell is not a whole cell of the map.
    bool CheckOnMap(const Vector2& cell, const std::string& subject) {
        // Wholeness is tested first, so a cell such as (2.5, 99) yields one problem, not two.
        if (!IsWhole(cell.x) || !IsWhole(cell.y)) {
            Add(cell, subject + " is not on a whole cell");
            return false;
        }
        if (!IsInside(cell, m_map.mapSize)) {
            Add(cell, subject + " is outside the map");
            return false;
        }
        return true;
    }

    // Looks the cell up by its exact value, so callers ask only after CheckOnMap has accepted it.
    void CheckFree(const Vector2& cell, const std::string& subject) {
        if (auto it = m_map.dictBlock.find(cell); it != m_map.dictBlock.end())
            Add(cell, fmt::format("{0} is on a block ({1})", subject, EnumName(it->second)));
    }

    // Moves the list out, so it has to be the last call on this object.
    std::vector<MapProblem> Take() { return std::move(m_problems); }

private:
    const MapData& m_map;
    std::vector<MapProblem> m_problems;
};

// NONE and Editor_Role have names in the enumeration, so EnumIsDefined alone would let them
// through.
bool IsPlaceableRole(ROLE_TYPE type) {
    return EnumIsDefined(type) && type != ROLE_TYPE::NONE && type != ROLE_TYPE::Editor_Role;
}

// Whole values become integers so that 15.0 is written as 15. The size limit keeps the cast within
// int64_t, where a larger float would be undefined behaviour.
nlohmann::ordered_json Number(float v) {
    if (IsWhole(v) && std::fabs(v) < 1e15f) return static_cast<int64_t>(v);
    return v;
}

nlohmann::ordered_json Cell(const Vector2& cell) {
    return nlohmann::ordered_json::array({Number(cell.x), Number(cell.y)});
}

// Counts by name in the enumeration's value order.
template <typename E, typename Values>
nlohmann::ordered_json CountByName(const Values& values) {
    // The sorted map gives the value order, and ordered_json then keeps the order of insertion; a
    // plain json object would sort by name.
    std::map<int32_t, int> counts;
    for (E v : values)
        ++counts[static_cast<int32_t>(v)];
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [value, count] : counts)
        out[EnumName(static_cast<E>(value))] = count;
    return out;
}

// Keeps repeated kinds, one element per cell, because CountByName counts them.
template <typename Dict>
std::vector<MAP_ITEM> KindsOf(const Dict& dict) {
    std::vector<MAP_ITEM> kinds;
    for (const auto& [cell, kind] : dict)
        kinds.push_back(kind);
    return kinds;
}

// Goes on after a bad file, so one run reports on all the files given.
int Validate(const std::vector<std::string>& files) {
    int failed = 0;
    for (const std::string& file : files) {
        std::string reason;
        const auto map = ReadMapFile(file, reason);
        if (!map) {
            std::printf("%s: %s\n", file.c_str(), reason.c_str());
            ++failed;
            continue;
        }
        const auto problems = FindMapProblems(*map);
        for (const MapProblem& p : problems) {
            if (p.cell)
                fmt::print("{0}: ({1}, {2}): {3}\n", file, p.cell->x, p.cell->y, p.what);
            else
                fmt::print("{0}: {1}\n", file, p.what);
        }
        // A file counts once however many problems it has.
        if (!problems.empty()) ++failed;
    }
    return failed == 0 ? 0 : 1;
}

int Info(const std::string& file) {
    std::string reason;
    const auto map = ReadMapFile(file, reason);
    if (!map) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), reason.c_str());
        return 1;
    }
    std::puts(MapInfoJson(*map).c_str());
    return 0;
}

constexpr const char* kUsage =
    "Usage: blastgrid-tool map validate FILE...\n"
    "       blastgrid-tool map info FILE\n";

}  // namespace

std::optional<MapData> ReadMapFile(const std::string& file, std::string& reason) {
    const auto text = Files::ReadAllText(file, MapData::kMaxFileBytes);
    if (!text) {
        reason = "cannot be read";
        return std::nullopt;
    }
    if (text->empty()) {
        reason = "is empty";
        return std::nullopt;
    }
    // FromJson writes its own reason first, which is then prefixed; on success the reason is of no
    // interest to the callers here.
    auto map = MapData::FromJson(*text, &reason);
    if (!map) reason = "is not a map: " + reason;
    return map;
}

// Does not stop at the first problem. The order is fixed: size, start cells, blocks, hidden items,
// roles, play time.
std::vector<MapProblem> FindMapProblems(const MapData& map) {
    ProblemList problems(map);
    const Vector2& size = map.mapSize;
    // A NaN size is caught by IsWhole, as it would slip past the comparisons with 1. The checks
    // below still run after a bad size, so a 0 x 0 map also reports its whole-numbered cells as
    // outside.
    if (!IsWhole(size.x) || !IsWhole(size.y) || size.x < 1 || size.y < 1)
        problems.Add(std::nullopt, fmt::format("map size {0} x {1} is not at least 1 x 1", size.x, size.y));

    for (const Vector2& start : map.listPosPlayer)
        if (problems.CheckOnMap(start, "start cell")) problems.CheckFree(start, "start cell");

    for (const auto& [cell, kind] : map.dictBlock) {
        const std::string name = EnumName(kind);
        problems.CheckOnMap(cell, "block " + name);
        // IsBlockKind only tests for values below 20, so the gap between STONE5 (4) and WALL (10)
        // passes it; a 7 is refused by EnumIsDefined.
        if (!IsBlockKind(kind) || !EnumIsDefined(kind))
            problems.Add(cell,
                         fmt::format("the block layer holds {0}, which is not a stone or a wall", name));
    }
    for (const auto& [cell, kind] : map.dictHideItem) {
        const std::string name = EnumName(kind);
        problems.CheckOnMap(cell, "item " + name);
        // Item kinds run from 20 to 29 without a gap, so the range test alone also rules out
        // values with no name.
        if (!IsItemKind(kind))
            problems.Add(cell, fmt::format("the hidden-item layer holds {0}, which is not an item", name));
    }

    // Holds the guidRole values, not the keys: the dictionary already keeps its keys unique, but
    // two entries may carry the same guidRole.
    std::unordered_set<std::string> ids;
    for (const auto& [key, role] : map.dictRole) {
        const std::string subject = fmt::format("role \"{0}\"", key);
        if (key.empty()) problems.Add(role.posGrid, "a role has an empty identifier");
        if (key != role.guidRole)
            problems.Add(role.posGrid, fmt::format("{0} has guidRole \"{1}\"", subject, role.guidRole));
        // Empty identifiers are left out here, so several of them are not reported as repeats;
        // under a non-empty key they are already reported as a mismatch.
        if (!role.guidRole.empty() && !ids.insert(role.guidRole).second)
            problems.Add(role.posGrid, fmt::format("role identifier \"{0}\" is used twice", role.guidRole));
        if (!IsPlaceableRole(role.roleType))
            problems.Add(role.posGrid, fmt::format("{0} has kind {1}, which cannot be placed on a map",
                                                   subject, EnumName(role.roleType)));
        if (problems.CheckOnMap(role.posGrid, subject)) problems.CheckFree(role.posGrid, subject);
    }
    if (map.playTime <= 0)
        problems.Add(std::nullopt, fmt::format("playTime {0} is not positive", map.playTime));
    return problems.Take();
}

// Keys appear in the order they are assigned here. The map is not checked first, so a map with
// problems can be summarised too.
std::string MapInfoJson(const MapData& map) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["size"] = Cell(map.mapSize);
    j["groundType"] = static_cast<int32_t>(map.groundType);
    j["playTime"] = map.playTime;
    j["stageIndex"] = map.stageIndex;
    nlohmann::ordered_json starts = nlohmann::ordered_json::array();
    for (const Vector2& start : map.listPosPlayer)
        starts.push_back(Cell(start));
    j["starts"] = std::move(starts);
    j["blocks"] = CountByName<MAP_ITEM>(KindsOf(map.dictBlock));
    j["items"] = CountByName<MAP_ITEM>(KindsOf(map.dictHideItem));
    std::vector<ROLE_TYPE> roles;
    for (const auto& [key, role] : map.dictRole)
        roles.push_back(role.roleType);
    j["roles"] = CountByName<ROLE_TYPE>(roles);
    // Without an indent argument dump writes everything on one line.
    return j.dump();
}

// "validate" needs at least one file and "info" exactly one; anything else prints the usage. Exit
// code 2 keeps a wrong call apart from a failed map, which gives 1.
int RunMapCommand(const std::vector<std::string>& args) {
    if (args.size() >= 2 && args[0] == "validate") return Validate({args.begin() + 1, args.end()});
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace bg
