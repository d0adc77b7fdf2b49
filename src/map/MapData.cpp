/*
 * Keeps a map's layers as dictionaries and turns the whole record into JSON text and back. The
 * role layer is keyed by guid, the block and hidden-item layers by cell. Writing goes through
 * small Write functions that build an ordered JSON tree. Reading mirrors them: each Read function
 * checks the type of its value, gets a Where that knows its place in the file, and throws on a
 * mismatch. FromJson catches that, so its callers see either a complete record or none with a
 * reason.
 */
#include "map/MapData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace bg {

void MapData::AddRole(const RoleData& roleData) {
    if (roleData.guidRole.empty()) {
        Log::Error("MapData.AddRole error: roleData cannot be null.");
        return;
    }
    // emplace leaves a role already stored under this guid untouched and reports false, so the
    // first one added wins.
    if (!dictRole.emplace(roleData.guidRole, roleData).second)
        Log::Error("MapData.AddRole error: roleData is already exist!");
}

void MapData::DelRole(const std::string& guidRole) {
    dictRole.erase(guidRole);
}

// Roles are keyed by guid, not by cell, so this walks all of them; the cost grows with the number
// of roles.
bool MapData::ContainsRole(const Vector2& posGrid) const {
    for (const auto& [guid, role] : dictRole)
        if (GridPosEqual{}(role.posGrid, posGrid)) return true;
    return false;
}

RoleData* MapData::GetRoleData(const std::string& guidRole) {
    auto it = dictRole.find(guidRole);
    // The iterator's -> gives read-only access to the value; value() is the way to a mutable one.
    return it == dictRole.end() ? nullptr : &it.value();
}

const RoleData* MapData::GetRoleData(const std::string& guidRole) const {
    auto it = dictRole.find(guidRole);
    return it == dictRole.end() ? nullptr : &it->second;
}

void MapData::UpdateRoleAttribute(const std::string& guidRole, int nAttrIndex, float nData) {
    RoleData* role = GetRoleData(guidRole);
    if (!role) {
        Log::Error("MapData.UpdateRoleAttribute error: dictRole not contains guid {0}", guidRole);
        return;
    }
    switch (nAttrIndex) {
        case 0:
            role->data1 = nData;
            break;
        case 1:
            role->data2 = nData;
            break;
        case 2:
            role->data3 = nData;
            break;
        default:
            break;
    }
}

namespace {
// Erases the entry only if the cell still holds the kind the caller names, so a caller with an
// outdated idea of the cell cannot remove what is there now.
void DelIfKind(DictionaryV2MapItem& dict, const Vector2& posGrid, MAP_ITEM kind) {
    auto it = dict.find(posGrid);
    if (it != dict.end() && it->second == kind) dict.erase(it);
}
}  // namespace

void MapData::AddBlockItem(const Vector2& posGrid, MAP_ITEM blockType) {
    dictBlock.emplace(posGrid, blockType);
}

void MapData::DelBockItem(const Vector2& posGrid, MAP_ITEM blockType) {
    DelIfKind(dictBlock, posGrid, blockType);
}

bool MapData::ContainsBlockItem(const Vector2& posGrid) const {
    return dictBlock.contains(posGrid);
}

void MapData::AddHideItem(const Vector2& posGrid, MAP_ITEM hideItem) {
    dictHideItem.emplace(posGrid, hideItem);
}

void MapData::DelHideItem(const Vector2& posGrid, MAP_ITEM hideItem) {
    DelIfKind(dictHideItem, posGrid, hideItem);
}

bool MapData::ContainsHideItem(const Vector2& posGrid) const {
    return dictHideItem.contains(posGrid);
}

Vector2 MapData::GetPlayerStartPos(size_t index) const {
    if (listPosPlayer.empty()) return {0, 0};
    // With two cells in the list, index 5 becomes 1, the last cell. The check for an empty list
    // must come first, since size() - 1 would wrap around to a huge index.
    return listPosPlayer[std::min(index, listPosPlayer.size() - 1)];
}

// ---- File form ----

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

// Whole numbers are written without a fraction, others in their shortest float spelling, so that
// files stay readable and read back to the same float. JSON has no NaN or infinity: they are
// written as the reader would take an overflowing number, so the file stays readable.
ojson WriteNumber(float f) {
    if (std::isnan(f)) return 0;
    if (std::isinf(f))
        return f > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    // The bound keeps the cast within int64_t, as converting a larger float than that type can
    // hold is undefined. 3.0 is written as 3.
    if (f == std::trunc(f) && std::fabs(f) < 1e15f) return static_cast<int64_t>(f);
    // Going through text drops the digits that widening a float adds: 0.1f as a double would be
    // written as 0.10000000149011612, but its shortest spelling "0.1" parses to the double that
    // prints as 0.1.
    return std::stod(fmt::format("{}", f));
}

ojson WriteGridPos(const Vector2& p) {
    ojson j = ojson::object();
    j["x"] = WriteNumber(p.x);
    j["y"] = WriteNumber(p.y);
    return j;
}

ojson WriteRole(const RoleData& r) {
    ojson j = ojson::object();
    j["guidRole"] = r.guidRole;
    j["posGrid"] = WriteGridPos(r.posGrid);
    j["roleType"] = static_cast<int32_t>(r.roleType);
    j["data1"] = WriteNumber(r.data1);
    j["data2"] = WriteNumber(r.data2);
    j["data3"] = WriteNumber(r.data3);
    return j;
}

template <typename Dict, typename WriteKey, typename WriteValue>
ojson WriteDictionary(const Dict& dict, WriteKey writeKey, WriteValue writeValue) {
    // Has to run before m_keys and m_values are read below.
    dict.OnBeforeSerialize();
    ojson keys = ojson::array();
    ojson values = ojson::array();
    for (const auto& k : dict.m_keys)
        keys.push_back(writeKey(k));
    for (const auto& v : dict.m_values)
        values.push_back(writeValue(v));
    ojson j = ojson::object();
    j["m_keys"] = std::move(keys);
    j["m_values"] = std::move(values);
    return j;
}

ojson WriteMapItem(MAP_ITEM item) {
    return static_cast<int32_t>(item);
}

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where in the file a value sits, e.g. "map.dictBlock.m_keys[3].x"; spelled out only for an error.
struct Where {
    // Each link points at the Where of the enclosing value, on the stack of a calling reader, so
    // following a path allocates nothing. A Where must therefore not outlive the call it was
    // passed to.
    const Where* parent = nullptr;
    std::string_view name;
    // Negative for a named member; from 0 up the link is an array element and `name` stays empty.
    long index = -1;

    Where Member(std::string_view member) const { return {this, member}; }
    Where Element(size_t i) const { return {this, {}, static_cast<long>(i)}; }
    std::string str() const {
        // Builds the path from the root down: "map", then "map.dictRole", then
        // "map.dictRole.m_values", then "map.dictRole.m_values[2]".
        std::string head = parent ? parent->str() : std::string();
        if (index >= 0) return fmt::format("{0}[{1}]", head, index);
        return head.empty() ? std::string(name) : fmt::format("{0}.{1}", head, name);
    }
};

// Never returns, so a reader may go on after its check as if the type were right. The exception
// ends up in FromJson, which hands its text to the caller.
[[noreturn]] void Refuse(const Where& where, const char* expected, const json& got) {
    throw FormatError(fmt::format("{0} must be {1}, got {2}", where.str(), expected, got.type_name()));
}

void RequireObject(const json& j, const Where& where) {
    if (!j.is_object()) Refuse(where, "an object", j);
}

// Out-of-range numbers saturate: a float or int32 field never holds an infinity or an overflow.
float ReadFloat(const json& j, const Where& where) {
    if (!j.is_number()) Refuse(where, "a number", j);
    const double d = j.get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Clamped while still a double, because converting a double beyond the float range is
    // undefined. 1e39 becomes the largest float, about 3.4e38.
    return static_cast<float>(std::clamp(d, -kMax, kMax));
}

int32_t ReadInt32(const json& j, const Where& where) {
    if (!j.is_number()) Refuse(where, "a number", j);
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Must come before the integer case: is_number_integer() is true for unsigned numbers too, and
    // reading 18446744073709551615 as int64_t would give -1 instead of saturating. Here 3000000000
    // becomes 2147483647.
    if (j.is_number_unsigned())
        return static_cast<int32_t>(std::min<uint64_t>(j.get<uint64_t>(), static_cast<uint64_t>(kMax)));
    if (j.is_number_integer()) return static_cast<int32_t>(std::clamp<int64_t>(j.get<int64_t>(), kMin, kMax));
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. A double holds both int32
    // limits exactly, so the clamped value always fits the cast.
    const double d = std::trunc(j.get<double>());
    return static_cast<int32_t>(std::clamp(d, static_cast<double>(kMin), static_cast<double>(kMax)));
}

template <typename E>
E ReadEnum(const json& j, const Where& where) {
    return static_cast<E>(ReadInt32(j, where));
}

std::string ReadString(const json& j, const Where& where) {
    if (!j.is_string()) Refuse(where, "a string", j);
    return j.get<std::string>();
}

// A missing member keeps the value `out` already has: the default of a new record.
template <typename T, typename Read>
void ReadMember(const json& object, const char* name, const Where& where, T& out, Read read) {
    // Only an absent member keeps the default. One that is present but null goes to `read`, and
    // the readers here refuse it as the wrong type.
    auto it = object.find(name);
    if (it != object.end()) out = read(*it, where.Member(name));
}

Vector2 ReadGridPos(const json& j, const Where& where) {
    RequireObject(j, where);
    Vector2 p{0, 0};
    ReadMember(j, "x", where, p.x, ReadFloat);
    ReadMember(j, "y", where, p.y, ReadFloat);
    return p;
}

RoleData ReadRole(const json& j, const Where& where) {
    RequireObject(j, where);
    RoleData r;
    ReadMember(j, "guidRole", where, r.guidRole, ReadString);
    ReadMember(j, "posGrid", where, r.posGrid, ReadGridPos);
    ReadMember(j, "roleType", where, r.roleType, ReadEnum<ROLE_TYPE>);
    ReadMember(j, "data1", where, r.data1, ReadFloat);
    ReadMember(j, "data2", where, r.data2, ReadFloat);
    ReadMember(j, "data3", where, r.data3, ReadFloat);
    return r;
}

// The element reader is a template argument, so the finished function has the plain (json, Where)
// shape that ReadMember calls, and readers can be nested.
template <typename T, T (*Read)(const json&, const Where&)>
std::vector<T> ReadArray(const json& j, const Where& where) {
    if (!j.is_array()) Refuse(where, "an array", j);
    std::vector<T> out;
    // The elements are already parsed, so the size reserved is bounded by the length of the text
    // and not by a number written in it.
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        out.push_back(Read(j[i], where.Element(i)));
    return out;
}

// Reads the two arrays that WriteDictionary writes, then lets the dictionary build itself from
// them. K and V come from the arrays' own element types, so a reader that returns another type
// does not compile.
template <typename Dict, auto ReadKey, auto ReadValue>
Dict ReadDictionary(const json& j, const Where& where) {
    RequireObject(j, where);
    using K = typename decltype(Dict::m_keys)::value_type;
    using V = typename decltype(Dict::m_values)::value_type;
    Dict dict;
    ReadMember(j, "m_keys", where, dict.m_keys, ReadArray<K, ReadKey>);
    ReadMember(j, "m_values", where, dict.m_values, ReadArray<V, ReadValue>);
    // Both arrays must be filled before this call. The error names the array but not the position
    // of the repeated key.
    if (!dict.OnAfterDeserialize()) throw FormatError(where.str() + ".m_keys repeats a key");
    return dict;
}

}  // namespace

// The order of the assignments is the order in the file, because ordered_json keeps members as
// inserted where plain json would sort them by name. The result is one line without indentation.
std::string MapData::ToJson() const {
    ojson j = ojson::object();
    j["stageIndex"] = stageIndex;
    j["groundType"] = static_cast<int32_t>(groundType);
    ojson players = ojson::array();
    for (const auto& p : listPosPlayer)
        players.push_back(WriteGridPos(p));
    j["listPosPlayer"] = std::move(players);
    j["mapSize"] = WriteGridPos(mapSize);
    j["dictBlock"] = WriteDictionary(dictBlock, WriteGridPos, WriteMapItem);
    j["dictHideItem"] = WriteDictionary(dictHideItem, WriteGridPos, WriteMapItem);
    // Each role's guid appears twice, as the key and as guidRole inside the role.
    j["dictRole"] = WriteDictionary(
        dictRole, [](const std::string& k) { return ojson(k); }, WriteRole);
    j["playTime"] = playTime;
    return j.dump();
}

std::optional<MapData> MapData::FromJson(std::string_view text, std::string* error) {
    // Checked before parsing, so an oversized text costs no more than this comparison. The shift
    // turns bytes into MiB: 8388608 >> 20 is 8.
    if (text.size() > kMaxFileBytes) {
        if (error)
            *error = fmt::format("the text is {0} bytes long, more than the {1} MiB a map may have",
                                 text.size(), kMaxFileBytes >> 20);
        return std::nullopt;
    }
    std::optional<json> parsed = JsonReader::Parse(text, kMaxDepth, error);
    if (!parsed) return std::nullopt;
    try {
        const json& j = *parsed;
        // The root of the paths in error messages; it must live as long as the reads below, whose
        // links point at it.
        const Where where{nullptr, "map"};
        RequireObject(j, where);
        // Filled as a local, so a read that throws halfway discards everything read so far.
        MapData m;
        ReadMember(j, "stageIndex", where, m.stageIndex, ReadInt32);
        ReadMember(j, "groundType", where, m.groundType, ReadEnum<GROUND_TYPE>);
        ReadMember(j, "listPosPlayer", where, m.listPosPlayer, ReadArray<Vector2, ReadGridPos>);
        ReadMember(j, "mapSize", where, m.mapSize, ReadGridPos);
        ReadMember(j, "dictBlock", where, m.dictBlock,
                   ReadDictionary<DictionaryV2MapItem, ReadGridPos, ReadEnum<MAP_ITEM>>);
        ReadMember(j, "dictHideItem", where, m.dictHideItem,
                   ReadDictionary<DictionaryV2MapItem, ReadGridPos, ReadEnum<MAP_ITEM>>);
        ReadMember(j, "dictRole", where, m.dictRole,
                   ReadDictionary<DictionaryV2RoleData, ReadString, ReadRole>);
        ReadMember(j, "playTime", where, m.playTime, ReadInt32);
        return m;
    } catch (const std::exception& e) {
        // Wrong types and repeated keys alike: no half-filled record leaves here.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace bg
