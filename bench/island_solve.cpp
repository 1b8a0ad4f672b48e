// Ragdoll-like chains of eleven jointed boxes falling apart from each other onto flat ground
// in steps of 0.008 s, until all sleep or 2.4 s have passed: the library's world solving every
// island on the calling thread against the world that shares the islands out among workers.
// The arguments are the number of chains and of workers (-1: the library's own world).
#include <benchmark/benchmark.h>

#include "platform/IslandSceneRig.h"

namespace deadeye {
namespace {

constexpr int kSteps = 300;

void BM_IslandsFalling(benchmark::State& state) {
    test::IslandScene scene;
    scene.chains = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<test::IslandSceneRig>(scene, workers);
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) rig->Step();
        steps += kSteps;
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["time/step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IslandsFalling)
    ->ArgsProduct({{1, 2, 3, 6}, {-1, 0, 1, 3}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadeye
