#pragma once
// The JSON form of a message record, from its field table: members are the field names in wire
// order; enumerations and integers are numbers, 2- and 3-vectors arrays of numbers, Point
// {"X": …, "Y": …}, arrays JSON arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/MessageBase.h"

namespace bg::wirejson {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so 0.1f shows as 0.1.
Json FloatToJson(float value);

template <typename T>
Json ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<int32_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                         std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Json::array({FloatToJson(value.x), FloatToJson(value.y)});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Json::array({FloatToJson(value.x), FloatToJson(value.y), FloatToJson(value.z)});
    } else if constexpr (IsStdVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(ToJson(element));
        return array;
    } else {
        static_assert(HasMsgFields<T>, "no JSON form for this field type");
        Json object = Json::object();
        wire::ForEachField<T>(
            [&](const auto& field) { object[std::string(field.name)] = ToJson(value.*field.member); });
        return object;
    }
}

namespace detail {

inline bool Fail(std::string& error, const std::string& path, const char* expected) {
    error = path + ": expected " + expected;
    return false;
}

inline bool ReadInt32(const Json& j, int32_t& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Finite and within single precision. Doubles just above the largest float (as its shortest decimal
// reads back) round to it.
inline bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kRoundsToLargest = 3.4028235677973366e38;
    const double d = j.get<double>();
    if (!(std::abs(d) < kRoundsToLargest)) return false;
    out = static_cast<float>(std::clamp(d, -kLargest, kLargest));
    return true;
}

inline bool ReadFloats(const Json& j, float* out, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!ReadFloat(j[i], out[i])) return false;
    return true;
}

}  // namespace detail

// Fills `value` from its JSON form. Members left out keep their defaults; an unknown member or a value
// of the wrong kind fails with `error` naming the field by `path`.
template <typename T>
bool FromJson(const Json& j, T& value, const std::string& path, std::string& error) {
    using detail::Fail;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Fail(error, path, "true or false");
        value = j.get<bool>();
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, int32_t>) {
        int32_t number = 0;
        if (!detail::ReadInt32(j, number)) return Fail(error, path, "a whole number in the 32-bit range");
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!detail::ReadFloat(j, value)) return Fail(error, path, "a number in the single-precision range");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Fail(error, path, "a text");
        value = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        float xy[2];
        if (!detail::ReadFloats(j, xy, 2)) return Fail(error, path, "an array of 2 numbers");
        value = Vector2(xy[0], xy[1]);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        float xyz[3];
        if (!detail::ReadFloats(j, xyz, 3)) return Fail(error, path, "an array of 3 numbers");
        value = Vector3(xyz[0], xyz[1], xyz[2]);
    } else if constexpr (IsStdVector<T>::value) {
        if (!j.is_array()) return Fail(error, path, "an array");
        value.assign(j.size(), typename T::value_type{});
        for (size_t i = 0; i < j.size(); ++i)
            if (!FromJson(j[i], value[i], path + "[" + std::to_string(i) + "]", error)) return false;
    } else {
        static_assert(HasMsgFields<T>, "no JSON form for this field type");
        if (!j.is_object()) return Fail(error, path, "an object");
        for (const auto& [key, member] : j.items()) {
            bool known = false;
            bool ok = true;
            wire::ForEachField<T>([&](const auto& field) {
                if (known || field.name != key) return;
                known = true;
                ok = FromJson(member, value.*field.member, path + "." + key, error);
            });
            if (!known) {
                error = path + ": no field \"" + key + "\"";
                return false;
            }
            if (!ok) return false;
        }
    }
    return true;
}

}  // namespace bg::wirejson
