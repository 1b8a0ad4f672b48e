// Headless frame loop.
#include "app/HeadlessRun.h"

#include <chrono>
#include <thread>

#include "app/SettingsCommand.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"

namespace deadeye {

int RunHeadless(const HeadlessOptions& options) {
    Log::SetConsole(stdout);
    Random::InitState(options.seed);
    World world;
    if (!options.contentDir.empty()) world.content().SetRoot(options.contentDir);
    ConnectNamedServices(world);
    world.AddSystem<NullAudioMixer>();
    world.AddSystem<RenderSystem>(std::make_unique<NullRenderDevice>());
    std::vector<std::string> errors;
    if (!world.scenes().LoadNow(options.scene, errors)) {
        for (const std::string& e : errors) Log::Write(e);
        Log::Line("scene '", options.scene, "' could not be loaded");
        return 2;
    }
    Log::Line("running scene '", options.scene, "' headless, seed ", options.seed);
    const long frames = options.frames > 0 ? options.frames
                                           : std::max<long>(1, static_cast<long>(options.seconds / options.frameTime + 0.5));
    const auto frameDuration = std::chrono::duration<double>(options.frameTime);
    auto next = std::chrono::steady_clock::now();
    long ran = 0;
    for (; ran < frames && !world.quitRequested(); ++ran) {
        world.Step(options.frameTime);
        if (options.realtime) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameDuration);
            std::this_thread::sleep_until(next);
        }
    }
    Log::Line("stopped after ", ran, " frames, ", Time::realtimeSinceStartup, " s, scene '",
              world.scenes().activeScene().name, "'");
    return 0;
}

}  // namespace deadeye
