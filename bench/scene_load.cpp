// Loading the game-play scene into a fresh world, as a mission start does: reading the scene
// and its templates, building the objects and loading the assets they refer to. Beside it, the
// parse of the scene's text alone (with the release of its document), quick and by the general
// parser, and the copy of a character template as missions place them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/backends/SimdJsonParser.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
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

void BM_InstantiateCharacterTemplate(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Log::SetConsole(nullptr);
    World world;
    std::vector<std::string> errors;
    const GameObject* prototype = world.content().Template("character", errors);
    if (prototype == nullptr) {
        state.SkipWithError(errors.empty() ? "no character template" : errors.front().c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* copy = CloneTree(*prototype, Placement{}, true);
        state.PauseTiming();
        world.DestroyNow({copy});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateCharacterTemplate)->Unit(benchmark::kMicrosecond);

std::string GamePlayText() { return test::TempFolder::ReadBytes(ContentLibrary::DefaultRoot() / "scenes/GamePlay.json"); }

void BM_ParseGamePlayText(benchmark::State& state) {
    const std::string text = GamePlayText();
    for (auto _ : state) benchmark::DoNotOptimize(SimdJsonParser::Parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGamePlayText)->Unit(benchmark::kMicrosecond);

void BM_ParseGamePlayTextGeneral(benchmark::State& state) {
    const std::string text = GamePlayText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGamePlayTextGeneral)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace deadeye
