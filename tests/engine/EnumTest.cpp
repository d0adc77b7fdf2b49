/*
 * Checks the name tables that the enum macros build: names from values, values from names, counts,
 * and the test for a defined value. The sample enums cover a namespace, a class member and an enum
 * declared apart from its table. Part of the checks are static_asserts, so a broken lookup can
 * already stop the build.
 */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/Enum.h"

namespace game::fruit {

// The values have gaps, a negative and no rising order, so a lookup that used the value as an
// index would fail here.
#define BG_FRUIT(X) X(NONE, 0) X(Apple, 1) X(Pear, 7) X(Quince, -3)
BG_DEFINE_ENUM(FRUIT, BG_FRUIT)

// Aliases share a value.
#define BG_SIZE(X) X(Small, 1) X(Tiny, 1) X(Large, 2)
BG_DEFINE_ENUM(Size, BG_SIZE)

}  // namespace game::fruit

namespace game {

struct Bomb {
#define BG_BOMB_STATE(X) X(Armed, 0) X(Exploding, 1) X(Spent, 2)
    BG_DEFINE_MEMBER_ENUM(State, BG_BOMB_STATE)
};

// Declared without a table; the table is added below, as for enums from other headers.
enum class Direction : std::uint8_t { Up = 1, Right = 2, Down = 4, Left = 8 };
BG_ENUM_TABLE(Direction, {Direction::Up, "Up"}, {Direction::Right, "Right"}, {Direction::Down, "Down"},
              {Direction::Left, "Left"})

}  // namespace game

namespace bg {
namespace {

using game::Bomb;
using game::Direction;
using game::fruit::FRUIT;
using game::fruit::Size;

// The lookups work at compile time.
static_assert(EnumParse<FRUIT>("Pear") == FRUIT::Pear);
static_assert(EnumCount<Bomb::State>() == 3);
// 3 is Up and Right combined; a combination of members does not count as defined unless it is a
// member itself.
static_assert(EnumIsDefined(Direction::Left) && !EnumIsDefined(static_cast<Direction>(3)));
// std::byte is an enum too, but it has no table, so being an enum is not enough.
static_assert(NamedEnum<FRUIT> && !NamedEnum<int> && !NamedEnum<std::byte>);

TEST(EnumTest, NamesAreTheMemberSpelling) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Values without a member come out as their number. In the last case the width of 6 puts one
    // space before the five letters of "Spent", so format widths apply to the name.
    const Case cases[] = {
        {EnumName(FRUIT::NONE), "NONE"},
        {EnumName(FRUIT::Pear), "Pear"},
        {EnumName(FRUIT::Quince), "Quince"},
        {EnumName(Bomb::State::Exploding), "Exploding"},
        {EnumName(Direction::Left), "Left"},
        {EnumName(Size::Tiny), "Small"},  // an alias names its first member
        {EnumName(static_cast<FRUIT>(12)), "12"},
        {EnumName(static_cast<FRUIT>(-1)), "-1"},
        {EnumName(static_cast<Direction>(3)), "3"},
        {fmt::format("{}|{:>6}", FRUIT::Apple, Bomb::State::Spent), "Apple| Spent"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// Case, spaces around the name and numbers in text form all count: "7" gives nothing although Pear
// is 7.
TEST(EnumTest, ParseAcceptsExactlyTheNames) {
    struct Case {
        const char* text;
        std::optional<FRUIT> expected;
    };
    const Case cases[] = {
        {"Apple", FRUIT::Apple},  {"NONE", FRUIT::NONE}, {"Quince", FRUIT::Quince}, {"apple", std::nullopt},
        {"Apple ", std::nullopt}, {"7", std::nullopt},   {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnumParse<FRUIT>(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(EnumParse<Size>("Tiny"), Size::Small);
    EXPECT_EQ(EnumParse<Direction>("Down"), Direction::Down);
}

TEST(EnumTest, ValuesCountAndDefinedness) {
    // The order is that of the table, not of the values: Quince is -3 and still comes last.
    EXPECT_EQ((std::vector<FRUIT>(EnumValues<FRUIT>().begin(), EnumValues<FRUIT>().end())),
              (std::vector<FRUIT>{FRUIT::NONE, FRUIT::Apple, FRUIT::Pear, FRUIT::Quince}));
    // Counts table entries, not distinct values: Small and Tiny share 1 and count as two.
    EXPECT_EQ(EnumCount<Size>(), 3u);
    EXPECT_EQ(EnumCount<Direction>(), 4u);
    EXPECT_TRUE(EnumIsDefined(FRUIT::Pear));
    EXPECT_FALSE(EnumIsDefined(static_cast<FRUIT>(2)));
    EXPECT_EQ(static_cast<int>(FRUIT::Pear), 7);

    // Every member's name parses back to it (aliases to the shared value).
    for (Bomb::State s : EnumValues<Bomb::State>())
        EXPECT_EQ(EnumParse<Bomb::State>(EnumName(s)), s);
    for (Direction d : EnumValues<Direction>())
        EXPECT_EQ(EnumParse<Direction>(EnumName(d)), d);
    // Goes through the entries because EnumName gives "Small" for both aliases, so a round trip by
    // value would never parse "Tiny".
    for (const auto& entry : EnumEntries<Size>())
        EXPECT_EQ(EnumParse<Size>(entry.name), entry.value);
}

}  // namespace
}  // namespace bg
