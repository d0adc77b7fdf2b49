// The event bus and the deferred actions: a broadcast to a dialog-sized crowd of listeners, and a
// frame of the deferred-action service with many actions pending.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/DelayInvoke.h"
#include "core/MessageHelper.h"
#include "engine/Engine.h"

namespace bg {
namespace {

struct GoldLabel {
    int64_t shown = 0;
    void OnGold(int amount) { shown += amount; }
};

void BM_Broadcast(benchmark::State& state) {
    std::vector<GoldLabel> labels(static_cast<size_t>(state.range(0)));
    for (auto& label : labels)
        MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<int>(&label, &GoldLabel::OnGold));
    for (auto _ : state)
        MessageHelper::Broadcast(MessageName::UPDATE_GOLD, 5);
    benchmark::DoNotOptimize(labels.front().shown);
    for (auto& label : labels)
        MessageHelper::RemoveListener(MessageName::UPDATE_GOLD,
                                      MessageHandler<int>(&label, &GoldLabel::OnGold));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Broadcast)->Arg(1)->Arg(10)->Arg(100);

// Each action schedules itself again `kPeriod` frames on, so the service always holds the same number
// of actions and a hundredth of them falls due in every frame.
constexpr int32_t kPeriod = 100;

struct Repeating {
    DelayInvoke* service;
    int64_t* runs;
    void operator()() const {
        ++*runs;
        service->InvokeDelayFrames(kPeriod, *this);
    }
};

// The pending count is the argument; one hundredth falls due per frame (100 of 10,000). Removing the
// finished ones one by one would make the frame grow with the square of the count.
void BM_DelayInvokeFrame(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    DelayInvoke* service = DelayInvoke::Instance();
    int64_t runs = 0;
    const auto pending = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < pending; ++i)
        service->InvokeDelayFrames(i % kPeriod + 1, Repeating{service, &runs});
    for (int32_t frame = 0; frame <= kPeriod; ++frame)  // every action admitted and in its cycle
        engine.Step(1.0 / 60.0);
    runs = 0;
    for (auto _ : state)
        engine.Step(1.0 / 60.0);
    state.counters["due_per_frame"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DelayInvokeFrame)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Complexity(benchmark::oN);

}  // namespace
}  // namespace bg
