/*
 * Percentage rolls, integer draws with exclusions and text extraction, as stateless functions;
 * both random ones draw from the engine's Random.
 */
#include "core/BaseCode.h"

#include <algorithm>

#include "engine/Random.h"

namespace bg {

bool BaseCode::IsHitChance(int nPercent) {
    if (nPercent <= 0) return false;
    if (nPercent >= 100) return true;
    // With nPercent 30, the draws 1 to 30 hit and 31 to 100 miss.
    return Random::Int(1, 100) <= nPercent;
}

int BaseCode::Random(int nMinValue, int nMaxValue, const std::unordered_set<int>& setExclusion) {
    const int a = Random::Int(nMinValue, nMaxValue);
    if (setExclusion.empty() || !setExclusion.count(a)) return a;
    // 64-bit steps: the search must not overflow for ranges near the ends of int.
    const int64_t reach = std::max(int64_t{a} - nMinValue, int64_t{nMaxValue} - a);
    // For 1 to 5 with 3 and 4 excluded, a draw of 3 tries 4, then 2, and returns 2.
    for (int64_t j = 1; j <= reach; ++j) {
        const int64_t up = a + j, down = a - j;
        if (up <= nMaxValue && !setExclusion.count(static_cast<int>(up))) return static_cast<int>(up);
        if (down >= nMinValue && !setExclusion.count(static_cast<int>(down))) return static_cast<int>(down);
    }
    return nMinValue - 1;
}

std::string BaseCode::FindTextBetweenStartEnd(std::string_view fullText, std::string_view start,
                                              std::string_view end) {
    const size_t s = fullText.find(start);
    if (s == std::string_view::npos) return {};
    const size_t from = s + start.size();
    // A start marker that closes the text leaves nothing to search, so the result is empty, as
    // when either marker is absent.
    if (from >= fullText.size()) return {};
    const size_t e = fullText.find(end, from);
    if (e == std::string_view::npos) return {};
    return std::string(fullText.substr(from, e - from));
}

}  // namespace bg
