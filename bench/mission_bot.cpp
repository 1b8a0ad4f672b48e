// Simulated game seconds per wall-clock second for bot runs of missions 0-2 in the headless
// mode, in process (goal: at least 1,000 times real time).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MissionRun.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

void BM_BotPlaysMission(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Log::SetConsole(nullptr);
    test::TempFolder folder;
    Application::SetPersistentDataPath(folder.Path().string());
    PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    MissionRunOptions options;
    options.bot = true;
    options.choice.mission = static_cast<int>(state.range(0));
    double simulated = 0;
    bool allWon = true;
    for (auto _ : state) {
        const MissionRunResult result = RunMission(options);
        simulated += result.clockSeconds;
        allWon = allWon && result.succeeded();
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    if (!allWon) state.SkipWithError("the bot lost the mission");
    Application::SetPersistentDataPath("");
}
BENCHMARK(BM_BotPlaysMission)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace deadeye
