// Frames per second of the sandbox in the headless front end: the whole frame loop with
// the null render device (nothing is gathered or drawn) and the silent mixer. The windowed
// rate under a virtual display is measured by window_frame_rate.sh beside this file.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/app/Screen.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"

namespace deadeye {
namespace {

void BM_HeadlessSandboxFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Screen::SetResolution(1280, 720, false);
    World world;
    world.AddSystem<NullAudioMixer>();
    world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
    std::vector<std::string> errors;
    if (!world.scenes().LoadNow("Sandbox", errors)) {
        state.SkipWithError("the sandbox scene cannot be loaded");
        return;
    }
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60);  // past the opening wipe
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessSandboxFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace deadeye
