#include "engine/Random.h"

#include <mutex>
#include <random>

namespace bg {

namespace {

struct State {
    std::mutex mutex;
    std::mt19937_64 engine;
    std::uint64_t seed = 0;
    bool started = false;  // the engine holds a seed, chosen or drawn
    bool seededByUser = false;
};

State& GetState() {
    static State state;
    return state;
}

void StartLocked(State& s, std::uint64_t seed) {
    s.engine.seed(seed);
    s.seed = seed;
    s.started = true;
}

void EnsureStartedLocked(State& s) {
    if (s.started) return;
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    StartLocked(s, seed);
}

std::uint64_t NextLocked(State& s) {
    EnsureStartedLocked(s);
    return s.engine();
}

// Uniform in [0, span) without modulo bias: draws below 2^64 mod span are rejected, leaving a
// whole number of copies of the range.
std::uint64_t BelowLocked(State& s, std::uint64_t span) {
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const std::uint64_t bits = NextLocked(s);
        if (bits >= threshold) return bits % span;
    }
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    StartLocked(s, seed);
    s.seededByUser = true;
}

bool Random::IsSeeded() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return s.seededByUser;
}

std::uint64_t Random::CurrentSeed() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    EnsureStartedLocked(s);
    return s.seed;
}

int Random::Int(int min, int max) {
    if (max <= min) return min;
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(BelowLocked(s, span)));
}

float Random::Float(float min, float max) {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    const double unit = static_cast<double>(Bits64() >> 40) / static_cast<double>((1u << 24) - 1);
    if (unit >= 1.0) return max;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(Bits64() >> 40) * (1.0f / 16777216.0f);
}

bool Random::Chance(float probability) {
    return Value() < probability;
}

std::uint64_t Random::Bits64() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    return NextLocked(s);
}

}  // namespace bg
