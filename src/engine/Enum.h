#pragma once
// Name tables for enumerations: names in logs, sprite names and score keys are exactly the member
// spellings, and parsing accepts exactly those spellings.
//
// Defining an enum together with its table, at namespace scope (any namespace):
//
//     #define BG_FRUIT(X) X(NONE, 0) X(Apple, 1) X(Pear, 7)
//     BG_DEFINE_ENUM(FRUIT, BG_FRUIT)          // enum class FRUIT : int32_t { NONE = 0, ... }
//
// Inside a class body, for a nested enum:
//
//     struct Bomb {
//         #define BG_BOMB_STATE(X) X(Armed, 0) X(Exploding, 1)
//         BG_DEFINE_MEMBER_ENUM(State, BG_BOMB_STATE)
//     };
//
// A table for an enum declared elsewhere, written in the enum's own namespace (or at global scope
// for a global enum) so that argument-dependent lookup finds it:
//
//     namespace bg { BG_ENUM_TABLE(LogType, {LogType::Error, "Error"}, {LogType::Log, "Log"}) }
//
// Then EnumName(FRUIT::Pear) == "Pear", EnumParse<FRUIT>("Pear") == FRUIT::Pear, EnumValues<FRUIT>()
// lists the members in declaration order, and fmt formats such enums by name.
//
// Members sharing a value are aliases: all are listed and parsed, and EnumName gives the first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace bg {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

namespace detail {

// Makes the unqualified calls below always find a function, so only argument-dependent lookup
// decides which table applies.
void BgEnumTable() = delete;

template <typename E>
concept HasEnumTable = std::is_enum_v<E> && requires(E e) {
    BgEnumTable(e);
};

template <typename E>
inline constexpr auto kEnumTable = BgEnumTable(E{});

template <typename E>
inline constexpr auto kEnumValues = [] {
    std::array<E, kEnumTable<E>.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = kEnumTable<E>[i].value;
    return values;
}();

}  // namespace detail

// An enum with a table from one of the macros below.
template <typename E>
concept NamedEnum = detail::HasEnumTable<E>;

template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> EnumEntries() {
    return detail::kEnumTable<E>;
}

// All members in declaration order.
template <NamedEnum E>
constexpr const auto& EnumValues() {
    return detail::kEnumValues<E>;
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return detail::kEnumTable<E>.size();
}

template <NamedEnum E>
constexpr bool EnumIsDefined(E value) {
    for (const auto& entry : detail::kEnumTable<E>) {
        if (entry.value == value) return true;
    }
    return false;
}

// The member's name; for a value with no member (a cast from a number), that number, e.g. "12".
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& entry : detail::kEnumTable<E>) {
        if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member spelled exactly name (case-sensitive); nullopt otherwise, numbers included.
template <NamedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    for (const auto& entry : detail::kEnumTable<E>) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

}  // namespace bg

#define BG_ENUM_DETAIL_MEMBER(name, value) name = value,
#define BG_ENUM_DETAIL_ENTRY(name, value) ::bg::EnumEntry<BgEnumSelf_>{BgEnumSelf_::name, #name},

#define BG_ENUM_DETAIL_TABLE_FN(NAME, LIST)              \
    constexpr auto BgEnumTable(NAME) noexcept {          \
        using BgEnumSelf_ = NAME;                        \
        return ::std::array{LIST(BG_ENUM_DETAIL_ENTRY)}; \
    }

// enum class NAME : int32_t with the members of the X-macro LIST, and its table. Namespace scope.
#define BG_DEFINE_ENUM(NAME, LIST)                                    \
    enum class NAME : ::std::int32_t { LIST(BG_ENUM_DETAIL_MEMBER) }; \
    BG_ENUM_DETAIL_TABLE_FN(NAME, LIST)

// The same inside a class body; the table is a hidden friend of the class.
#define BG_DEFINE_MEMBER_ENUM(NAME, LIST)                             \
    enum class NAME : ::std::int32_t { LIST(BG_ENUM_DETAIL_MEMBER) }; \
    friend BG_ENUM_DETAIL_TABLE_FN(NAME, LIST)

// A table for an existing enum E from {E::Member, "Member"} pairs, in declaration order.
#define BG_ENUM_TABLE(E, ...)                                      \
    constexpr auto BgEnumTable(E) noexcept {                       \
        return ::std::to_array<::bg::EnumEntry<E>>({__VA_ARGS__}); \
    }

template <bg::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(E value, FormatContext& ctx) const {
        return fmt::formatter<std::string_view>::format(bg::EnumName(value), ctx);
    }
};
