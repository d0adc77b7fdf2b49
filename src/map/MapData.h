#pragma once
// The map record: size, ground, start cells, the block, hidden-item and role layers and the play
// time. Built-in stages, custom maps and the match on the host all use it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "map/GridPos.h"
#include "map/MapEnums.h"
#include "map/RoleData.h"
#include "map/SerializableDictionary.h"

namespace bg {

using DictionaryV2MapItem = SerializableDictionary<Vector2, MAP_ITEM, GridPosHash, GridPosEqual>;
using DictionaryV2RoleData = SerializableDictionary<std::string, RoleData>;

struct MapData {
    // Fields in file order.
    int32_t stageIndex = 1;
    GROUND_TYPE groundType = GROUND_TYPE::TYPE1;
    std::vector<Vector2> listPosPlayer;
    Vector2 mapSize{31, 19};
    DictionaryV2MapItem dictBlock;
    DictionaryV2MapItem dictHideItem;
    DictionaryV2RoleData dictRole;
    int32_t playTime = 120;

    // Refuses an empty identifier and one already present, with an error line.
    void AddRole(const RoleData& roleData);
    void DelRole(const std::string& guidRole);
    bool ContainsRole(const Vector2& posGrid) const;
    // Valid until the role dictionary next changes.
    RoleData* GetRoleData(const std::string& guidRole);
    const RoleData* GetRoleData(const std::string& guidRole) const;
    // Index 0, 1, 2 sets data1, data2, data3; any other index changes nothing.
    void UpdateRoleAttribute(const std::string& guidRole, int nAttrIndex, float nData);

    // Adding never replaces what a cell holds; deleting removes only exactly that kind.
    void AddBlockItem(const Vector2& posGrid, MAP_ITEM blockType);
    void DelBockItem(const Vector2& posGrid, MAP_ITEM blockType);
    bool ContainsBlockItem(const Vector2& posGrid) const;
    void AddHideItem(const Vector2& posGrid, MAP_ITEM hideItem);
    void DelHideItem(const Vector2& posGrid, MAP_ITEM hideItem);
    bool ContainsHideItem(const Vector2& posGrid) const;

    // Where the index-th player starts: players beyond the list take its last cell, (0, 0) when the
    // list is empty.
    Vector2 GetPlayerStartPos(size_t index) const;

    // The file form: one JSON object, members in field order, enumerations as numbers.
    std::string ToJson() const;
    // Strict about structure (not JSON, a member of the wrong type, a repeated key, a cut-short
    // text: none, with the reason in `error`), tolerant about numbers (any JSON number for any
    // numeric member). Missing members keep the defaults of a new record. Time and memory stay in
    // proportion to the text, which may be at most kMaxFileBytes long and nest at most kMaxDepth deep.
    static std::optional<MapData> FromJson(std::string_view text, std::string* error = nullptr);

    // A full 31 x 19 map is about 25 KB; 8 MiB holds some 400,000 cells, far more than any map.
    static constexpr size_t kMaxFileBytes = 8u << 20;
    // The deepest value of the format: a role's cell, in the map, its dictionary, the value list and
    // the role object.
    static constexpr size_t kMaxDepth = 5;

    friend bool operator==(const MapData&, const MapData&) = default;
};

}  // namespace bg
