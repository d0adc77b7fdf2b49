/*
 * Checks the seeded random source and the identifiers drawn from it. Most tests first call
 * Random::Seed, so the draws that follow are repeatable and even the statistical bounds give the
 * same verdict on each run. The generator is shared static state, so the order of draws after a
 * seed matters: one extra draw shifts what comes later. NewGuid takes its digits from the same
 * source, which is why reseeding replays identifiers too, while IsGuid is checked against a fixed
 * table without a seed.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Guid.h"
#include "engine/Random.h"

namespace bg {
namespace {

// A mix of every kind of draw, so a change to any reduction shows up.
std::vector<std::uint64_t> DrawMixedSequence() {
    std::vector<std::uint64_t> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(Random::Bits64());
        out.push_back(static_cast<std::uint64_t>(Random::Int(-1000, 1000)));
        // The scaled float goes through a signed integer first, because converting a negative
        // float straight to an unsigned type is undefined. A draw of -5 becomes -5000000 and then
        // wraps in a defined way.
        out.push_back(
            static_cast<std::uint64_t>(static_cast<std::int64_t>(Random::Float(-5.0f, 5.0f) * 1e6f)));
        out.push_back(static_cast<std::uint64_t>(Random::Value() * 1e6f));
        out.push_back(Random::Chance(0.5f) ? 1 : 0);
    }
    return out;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::Seed(1234);
    EXPECT_TRUE(Random::IsSeeded());
    EXPECT_EQ(Random::CurrentSeed(), 1234u);
    const auto first = DrawMixedSequence();
    Random::Seed(1234);
    EXPECT_EQ(DrawMixedSequence(), first);
    Random::Seed(1235);
    // The vectors differ as soon as one of their 100 values does, so a chance match of a few draws
    // does no harm.
    EXPECT_NE(DrawMixedSequence(), first);
}

TEST(RandomTest, SequenceIsPinnedAcrossBuilds) {
    // The engine is the standard 64-bit Mersenne Twister: its 10000th output from the default seed
    // is fixed by the C++ standard.
    Random::Seed(5489);
    std::uint64_t bits = 0;
    for (int i = 0; i < 10000; ++i)
        bits = Random::Bits64();
    EXPECT_EQ(bits, 9981545732273789042ull);

    // Recorded replays depend on the reduction to ranges staying exactly as it is.
    Random::Seed(2024);
    std::vector<int> dice;
    for (int i = 0; i < 12; ++i)
        dice.push_back(Random::Int(1, 6));
    EXPECT_EQ(dice, (std::vector<int>{5, 2, 6, 5, 5, 4, 5, 6, 3, 5, 1, 3}));
}

TEST(RandomTest, IntCoversTheWholeRangeAndNeverLeavesIt) {
    Random::Seed(99);
    struct Case {
        int min, max;
    };
    // The last two ranges touch the ends of int, where adding one to the maximum or taking one
    // from the minimum would overflow.
    const Case cases[] = {{0, 1}, {-2, 2}, {1, 6}, {INT_MAX - 3, INT_MAX}, {INT_MIN, INT_MIN + 2}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Int(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            seen.insert(v);
        }
        // The count of distinct values must equal the size of the range: for -2..2 that is 2 -
        // (-2) + 1 = 5. The widest case has six values, so 2000 draws leave practically no room
        // for a missed one.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min) + 1) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Int(INT_MIN, INT_MAX);  // the full span must not overflow
        (void)v;
    }
    EXPECT_EQ(Random::Int(5, 5), 5);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(Random::Int(5, 4), 5);
    EXPECT_EQ(Random::Int(5, -100), 5);
}

TEST(RandomTest, IntIsUnbiased) {
    // With a fixed seed this is deterministic; the bound is ~5 standard deviations.
    Random::Seed(7);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; ++i)
        ++counts[Random::Int(0, 2)];
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 400);
}

TEST(RandomTest, FloatValueAndChanceStayInRange) {
    Random::Seed(42);
    // Each starts at the opposite end of the range, so the draws pull them apart.
    float lowest = 1.0f, highest = 0.0f;
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        const float f = Random::Float(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        ASSERT_FALSE(Random::Chance(0.0f));
        ASSERT_TRUE(Random::Chance(1.0f));
        if (Random::Chance(0.25f)) ++hits;
    }
    // Of 20000 even draws about 20 fall below 0.001, and as many above 0.999.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(hits, 5000, 400);
    EXPECT_EQ(Random::Float(2.5f, 2.5f), 2.5f);
}

TEST(GuidTest, FormatIsVersion4Lowercase) {
    Random::Seed(3);
    for (int i = 0; i < 200; ++i) {
        const std::string id = NewGuid();
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(IsGuid(id)) << id;
        // Groups of 8, 4 and 4 digits with their hyphens put the third group at index 14 and the
        // fourth at 19.
        ASSERT_EQ(id[14], '4') << id;
        ASSERT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    }
}

TEST(GuidTest, UniqueAndReplayedBySeed) {
    Random::Seed(11);
    std::set<std::string> ids;
    for (int i = 0; i < 10000; ++i)
        ids.insert(NewGuid());
    // The set drops duplicates, so a full count means no two were equal.
    EXPECT_EQ(ids.size(), 10000u);

    Random::Seed(5);
    const std::string a = NewGuid(), b = NewGuid();
    Random::Seed(5);
    EXPECT_EQ(NewGuid(), a);
    EXPECT_EQ(NewGuid(), b);
    EXPECT_NE(a, b);
}

TEST(GuidTest, IsGuidRecognisesOnlyTheCanonicalForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"123e4567-e89b-42d3-a456-426614174000", true},   {"00000000-0000-0000-0000-000000000000", true},
        {"123E4567-E89B-42D3-A456-426614174000", false},  {"123e4567e89b42d3a456426614174000", false},
        {"123e4567-e89b-42d3-a456-42661417400", false},   {"123e4567-e89b-42d3-a456-4266141740000", false},
        {"123e4567-e89b-42d3-a456-42661417400g", false},  {"123e456-7e89b-42d3-a456-426614174000", false},
        {"{123e4567-e89b-42d3-a456-42661417400}", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGuid(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace bg
