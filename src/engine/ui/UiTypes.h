#pragma once
// Small types shared by the interface widgets, and the JSON form of their enumerations in templates:
// members are written by name ("MiddleCenter"); anything else refuses the template when it loads.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Enum.h"
#include "engine/math/Vector2.h"

namespace bg {

// Where content sits in its box.
// clang-format off
#define BG_TEXT_ANCHOR(X) \
    X(UpperLeft, 0) \
    X(UpperCenter, 1) \
    X(UpperRight, 2) \
    X(MiddleLeft, 3) \
    X(MiddleCenter, 4) \
    X(MiddleRight, 5) \
    X(LowerLeft, 6) \
    X(LowerCenter, 7) \
    X(LowerRight, 8)
// clang-format on
BG_DEFINE_ENUM(TextAnchor, BG_TEXT_ANCHOR)

// The anchor as a fraction of the box: (0, 0) lower left, (1, 1) upper right.
Vector2 AnchorFraction(TextAnchor anchor);

// Space inside a box, in reference units. JSON: [left, right, top, bottom].
struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};
void from_json(const nlohmann::json& j, Padding& p);

template <NamedEnum E>
void ReadEnumJson(const nlohmann::json& j, E& e) {
    if (j.is_string()) {
        if (auto parsed = EnumParse<E>(j.get<std::string>())) {
            e = *parsed;
            return;
        }
    }
    std::string names;
    for (const auto& entry : EnumEntries<E>())
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    throw nlohmann::json::type_error::create(302, "expected one of " + names + ", got " + j.dump(), &j);
}

}  // namespace bg

// Declares the by-name JSON reading of a named enumeration; write it in the enumeration's namespace.
// Used as a declaration: BG_ENUM_FROM_JSON(E); (friend inside a class).
#define BG_ENUM_FROM_JSON(E)                               \
    inline void from_json(const nlohmann::json& j, E& e) { \
        ::bg::ReadEnumJson(j, e);                          \
    }                                                      \
    static_assert(true)

namespace bg {
BG_ENUM_FROM_JSON(TextAnchor);
}
