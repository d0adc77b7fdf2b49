#pragma once

#include <array>
#include <cstdint>

namespace bg {

// The standard 32-bit Mersenne twister's sequence, made and tempered a whole state at a time without
// branches: for draws taken by the million in a frame.
class Twister32 {
public:
    explicit Twister32(std::uint32_t seed = 1) {
        m_state[0] = seed;
        for (std::uint32_t k = 1; k < kN; ++k)
            m_state[k] = 1812433253u * (m_state[k - 1] ^ (m_state[k - 1] >> 30)) + k;
    }
    std::uint32_t operator()() {
        if (m_next == kN) Twist();
        return m_block[m_next++];
    }

private:
    static constexpr std::uint32_t kN = 624;
    static constexpr std::uint32_t kM = 397;
    static constexpr std::uint32_t kLanes = (kN - kM) / 8 * 8;
    static std::uint32_t Mix(std::uint32_t hi, std::uint32_t lo, std::uint32_t far) {
        const std::uint32_t y = (hi & 0x80000000u) | (lo & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
    }
    void Twist() {
        // The first loop split where a whole number of vector lanes ends: the compiler vectorises
        // only loops without a remainder.
        std::uint32_t k = 0;
        for (; k < kLanes; ++k)
            m_state[k] = Mix(m_state[k], m_state[k + 1], m_state[k + kM]);
        for (; k < kN - kM; ++k)
            m_state[k] = Mix(m_state[k], m_state[k + 1], m_state[k + kM]);
        for (; k < kN - 1; ++k)
            m_state[k] = Mix(m_state[k], m_state[k + 1], m_state[k + kM - kN]);
        m_state[kN - 1] = Mix(m_state[kN - 1], m_state[0], m_state[kM - 1]);
        for (k = 0; k < kN; ++k) {
            std::uint32_t y = m_state[k];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9d2c5680u;
            y ^= (y << 15) & 0xefc60000u;
            m_block[k] = y ^ (y >> 18);
        }
        m_next = 0;
    }
    std::array<std::uint32_t, kN> m_state{};
    std::array<std::uint32_t, kN> m_block{};
    std::uint32_t m_next = kN;
};

}  // namespace bg
