// Loading the game-play scene into a fresh world, as a mission start does: reading the scene
// and its templates, building the objects and loading the assets they refer to.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

void BM_LoadGamePlayScene(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Log::SetConsole(nullptr);
    test::TempFolder folder;
    Application::SetPersistentDataPath(folder.Path().string());
    PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
    for (auto _ : state) {
        World world;
        std::vector<std::string> errors;
        if (!world.scenes().LoadNow("GamePlay", errors)) {
            state.SkipWithError(errors.empty() ? "GamePlay did not load" : errors.front().c_str());
            break;
        }
    }
    Application::SetPersistentDataPath("");
}
BENCHMARK(BM_LoadGamePlayScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace deadeye
