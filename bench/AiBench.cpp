// Path search on a stage-sized map: the searches every pursuing enemy asks for twice a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/findpath/AStarFindPath.h"

namespace bg {
namespace {

constexpr int kWidth = 31, kHeight = 19;

// The classic pillar pattern: a stone on every cell whose coordinates are both odd.
class PillarMap : public GridAStarMap {
public:
    PillarMap() : m_blocked(kWidth * kHeight) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) m_blocked[y * kWidth + x] = (x % 2 == 1 && y % 2 == 1);
    }
    bool IsGridBlocked(int32_t x, int32_t y) const override {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return true;
        return m_blocked[y * kWidth + x];
    }

private:
    std::vector<bool> m_blocked;
};

void BM_AStarCornerToCorner(benchmark::State& state) {
    PillarMap map;
    AStarFindPath search(&map);
    for (auto _ : state) {
        auto path = search.FindPath({0, 0}, {kWidth - 1, kHeight - 1});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_AStarCornerToCorner)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bg
