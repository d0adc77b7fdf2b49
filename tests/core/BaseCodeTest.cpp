/*
 * Checks the small helpers of BaseCode: drawing a number with exclusions, rolling a percentage,
 * testing bits and cutting text between two markers. The random ones are pinned down by seeding: a
 * search finds a seed whose next draw is the wanted number, and the helper called right after it
 * must use that very draw. Other tests fix one seed and repeat the call many times.
 */
#include "core/BaseCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/Random.h"

namespace bg {
namespace {

// Seeds the random source so that the next Random::Int(min, max) gives `value`.
bool SeedSoNextIntIs(int min, int max, int value) {
    // Tries seeds in turn until one gives the wanted draw. A value outside min to max can never
    // match, so the search then ends with false and the caller's ASSERT_TRUE stops the test.
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        Random::Seed(seed);
        if (Random::Int(min, max) == value) {
            // The comparison above used up the draw, so the same seed is set again to make it the
            // next one.
            Random::Seed(seed);
            return true;
        }
    }
    return false;
}

TEST(BaseCodeTest, RandomMovesAnExcludedDrawToTheNearestAllowedValueHigherFirst) {
    // With 3 and 4 excluded a draw of 3 gives 2, since 4 is barred and 2 is as near. With 5
    // excluded a draw of 5 gives 4, because 6 lies outside the range.
    const struct {
        std::unordered_set<int> excluded;
        int drawn;
        int expected;
    } cases[] = {
        {{3}, 3, 4}, {{3}, 2, 2},       {{3, 4}, 3, 2},       {{5}, 5, 4},
        {{1}, 1, 2}, {{2, 3, 4}, 3, 5}, {{2, 3, 4, 5}, 3, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SeedSoNextIntIs(1, 5, c.drawn));
        EXPECT_EQ(BaseCode::Random(1, 5, c.excluded), c.expected) << "drawn " << c.drawn;
    }
}

TEST(BaseCodeTest, RandomNeverGivesAnExcludedValue) {
    Random::Seed(7);
    for (int i = 0; i < 500; ++i) {
        const int v = BaseCode::Random(1, 5, {3});
        EXPECT_NE(v, 3);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 5);
    }
}

TEST(BaseCodeTest, RandomGivesOneBelowTheRangeWhenAllIsExcluded) {
    Random::Seed(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BaseCode::Random(1, 3, {1, 2, 3}), 0);
    // The result is min - 1, here 7 - 1 = 6, so a caller can tell it from each value in the range.
    EXPECT_EQ(BaseCode::Random(7, 7, {7}), 6);
}

TEST(BaseCodeTest, IsHitChance) {
    const struct {
        int percent;
        bool hit;
    } certain[] = {{-5, false}, {0, false}, {100, true}, {150, true}};
    Random::Seed(11);
    for (const auto& c : certain)
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(BaseCode::IsHitChance(c.percent), c.hit) << c.percent;

    // The percentage is inclusive: a draw of exactly nPercent hits, one above misses.
    ASSERT_TRUE(SeedSoNextIntIs(1, 100, 30));
    EXPECT_TRUE(BaseCode::IsHitChance(30));
    ASSERT_TRUE(SeedSoNextIntIs(1, 100, 31));
    EXPECT_FALSE(BaseCode::IsHitChance(30));
}

TEST(BaseCodeTest, TestBitFlag) {
    // A flag matches when all its bits are set in the value, so flag 0 matches too. The cases with
    // bit 40 and INT64_MIN would fail if either side were cut to 32 bits.
    const struct {
        int64_t value, flag;
        bool set;
    } cases[] = {
        {0b1010, 0b1000, true},
        {0b1010, 0b1010, true},
        {0b1010, 0b1100, false},  // every bit needed
        {0b1010, 0, true},
        {0, 0b1, false},
        {-1, INT64_MIN, true},
        {int64_t{1} << 40, int64_t{1} << 40, true},
        {int64_t{1} << 40, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseCode::TestBitFlag(c.value, c.flag), c.set) << c.value << " " << c.flag;
}

TEST(BaseCodeTest, FindTextBetweenStartEnd) {
    // With the same quote as both markers, the search for the end has to begin after the start
    // marker, or it would find the start again.
    const struct {
        const char* text;
        const char* start;
        const char* end;
        const char* between;
    } cases[] = {
        {"no markers", "[", "]", ""},
        {"ends with [", "[", "]", ""},
        {"a]b[c", "[", "]", ""},  // the only end comes before the start
        {"x[hello]y", "[", "]", "hello"},
        {"x[]y", "[", "]", ""},
        {"[a][b]", "[", "]", "a"},
        {"say 'hi' now", "'", "'", "hi"},
        {"<b>bold</b>", "<b>", "</b>", "bold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseCode::FindTextBetweenStartEnd(c.text, c.start, c.end), c.between) << c.text;
}

}  // namespace
}  // namespace bg
