#include "ai/rolebehavior/Twister32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace bg {
namespace {

// The autopilot's plans depend on every draw: the sequence must be the standard one, across many
// refills of the state (the last word's mix wraps around to the first), from any seed.
TEST(Twister32Test, DrawsTheStandardSequence) {
    for (const std::uint32_t seed : {1u, 4u, 0x9e3779b9u}) {
        Twister32 fast{seed};
        std::mt19937 standard{seed};
        for (int k = 0; k < 624 * 50 + 7; ++k)
            ASSERT_EQ(fast(), standard()) << "seed " << seed << ", draw " << k;
    }
    Twister32 unseeded;
    std::mt19937 standard{1};
    EXPECT_EQ(unseeded(), standard()) << "seed 1 unless told";
}

}  // namespace
}  // namespace bg
