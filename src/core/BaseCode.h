#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace bg {

// Random and flag helpers on the engine's seedable random source.
class BaseCode {
public:
    static bool IsHitChance(int nPercent);
    // Uniform in [nMinValue, nMaxValue]; a drawn value that is excluded moves to the nearest allowed
    // one, higher first; nMinValue - 1 when every value is excluded.
    static int Random(int nMinValue, int nMaxValue, const std::unordered_set<int>& setExclusion = {});
    static bool TestBitFlag(int64_t lValue, int64_t lFlag) { return (lValue & lFlag) == lFlag; }
    static std::string FindTextBetweenStartEnd(std::string_view fullText, std::string_view start,
                                               std::string_view end);
};

}  // namespace bg
