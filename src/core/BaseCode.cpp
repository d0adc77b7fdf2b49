#include "core/BaseCode.h"

#include <algorithm>

#include "engine/Random.h"

namespace bg {

bool BaseCode::IsHitChance(int nPercent) {
    if (nPercent <= 0) return false;
    if (nPercent >= 100) return true;
    return Random::Int(1, 100) <= nPercent;
}

int BaseCode::Random(int nMinValue, int nMaxValue, const std::unordered_set<int>& setExclusion) {
    const int a = Random::Int(nMinValue, nMaxValue);
    if (setExclusion.empty() || !setExclusion.count(a)) return a;
    const int reach = std::max(a - nMinValue, nMaxValue - a);
    for (int j = 1; j <= reach; ++j) {
        if (a + j <= nMaxValue && !setExclusion.count(a + j)) return a + j;
        if (a - j >= nMinValue && !setExclusion.count(a - j)) return a - j;
    }
    return nMinValue - 1;
}

std::string BaseCode::FindTextBetweenStartEnd(std::string_view fullText, std::string_view start,
                                              std::string_view end) {
    const size_t s = fullText.find(start);
    if (s == std::string_view::npos) return {};
    const size_t from = s + start.size();
    if (from >= fullText.size()) return {};
    const size_t e = fullText.find(end, from);
    if (e == std::string_view::npos) return {};
    return std::string(fullText.substr(from, e - from));
}

}  // namespace bg
