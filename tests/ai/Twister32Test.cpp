#include "ai/rolebehavior/Twister32.h"

#include <gtest/gtest.h>

#include <random>

namespace bg {
namespace {

// The autopilot's plans depend on every draw: the sequence must be the standard one, across many
// refills of the state (the last word's mix wraps around to the first).
TEST(Twister32Test, DrawsTheStandardSequence) {
    Twister32 fast;
    std::mt19937 standard{1};
    for (int k = 0; k < 624 * 50 + 7; ++k)
        ASSERT_EQ(fast(), standard()) << "draw " << k;
}

}  // namespace
}  // namespace bg
