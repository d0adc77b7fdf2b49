#pragma once
// The process-wide random source. Everything that should replay identically from a seed (map
// generation, AI choices, identifiers) draws from here. The reductions from raw bits are our own,
// so a seed gives the same sequence whatever the standard library.
#include <cstdint>

namespace bg {

class Random {
public:
    // Restarts the sequence; the same seed always gives the same draws.
    static void Seed(std::uint64_t seed);
    // True once Seed has been called. Without it the first draw seeds from std::random_device.
    static bool IsSeeded();
    // The seed the current sequence started from (the self-chosen one if Seed was never called), so
    // an unseeded run can be logged and replayed.
    static std::uint64_t CurrentSeed();

    // Uniform in [min, max], both ends included; min when max <= min.
    static int Int(int min, int max);
    // Uniform in [min, max] with 24 bits of resolution; both ends can come up.
    static float Float(float min, float max);
    // Uniform in [0, 1).
    static float Value();
    // True with the given probability: never for <= 0, always for >= 1. Always consumes one draw.
    static bool Chance(float probability);
    // 64 raw bits.
    static std::uint64_t Bits64();
};

}  // namespace bg
