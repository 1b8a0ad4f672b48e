// Headless frame loop.
#include "app/HeadlessRun.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "app/InputScript.h"
#include "app/HeadlessWorld.h"
#include "app/ScriptRunner.h"
#include "platform/app/InterruptRequest.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/log/Log.h"
#include "platform/log/PrintableText.h"

namespace deadeye {

// Plays one scene frame by frame and turns the outcome into an exit status. Bad input stops it
// early: the script is read before the world is built, and the scene must load before the first
// frame. Each pass of the loop then advances the script if there is one, steps or skips the world,
// lets the calendar follow and, in a realtime run, sleeps until the frame is due.
int RunHeadless(const HeadlessOptions& options) {
    Log::SetConsole(stdout);
    std::optional<InputScript> script;
    if (!options.script.empty() && !(script = InputScript::Load(options.script, std::cerr))) return 2;
    HeadlessWorld headless(options.seed, options.contentDir);
    headless.UseSilentDevices();
    World& world = headless.world();
    std::optional<ScriptRunner> runner;
    if (script) runner.emplace(std::move(*script), InputSystem::For(world).UseSource<ScriptedInputSource>());
    std::string scene = options.scene;
    if (scene.empty() && !world.content().project().scenes().empty()) scene = world.content().project().scenes().front();
    std::vector<std::string> errors;
    if (!world.scenes().LoadNow(scene, errors)) {
        for (const std::string& e : errors) Log::Write(e);
        Log::Line("scene '", scene, "' could not be loaded");
        return 2;
    }
    Log::Line("running scene '", scene, "' headless, seed ", options.seed,
              runner ? ", playing the script " + PrintableText::Of(options.script) : std::string());
    // Rounds to the nearest whole frame, at least one: 5 seconds at 1/60 make 300.5, cut to 300. A
    // scripted run ignores this count.
    const long frames = options.frames > 0 ? options.frames
                                           : std::max<long>(1, static_cast<long>(options.seconds / options.frameTime + 0.5));
    auto next = std::chrono::steady_clock::now();
    long ran = 0;
    for (; (runner || ran < frames) && !world.quitRequested() && !InterruptRequest::received(); ++ran) {
        double frameTime = options.frameTime;
        if (runner) {
            // Leaving here skips ++ran, so the pass that finds the script over is not counted as a
            // frame.
            if (runner->Advance() != ScriptRunner::Progress::Running) break;
            frameTime = runner->frameTime().value_or(frameTime);
        }
        // A script feeds input every frame it runs, so only a run without one skips idle frames.
        if (options.idleSkip && !runner && world.NextFrameIdle(frameTime)) world.SkipIdleFrame(frameTime);
        else world.Step(frameTime);
        headless.FollowClock();
        if (options.realtime) {
            // Adds to the previous deadline, not to the present time, so oversleeping does not
            // build up; a late frame finds its deadline past and does not sleep.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameTime));
            std::this_thread::sleep_until(next);
        }
    }
    Log::Line("stopped after ", ran, " frames, ", Time::realtimeSinceStartup, " s, scene '",
              world.scenes().activeScene().name, "'");
    // Tested before the script's result, so an interrupted run returns the interrupt's status even
    // with its script unfinished.
    if (InterruptRequest::received()) return InterruptRequest::LogAndExitStatus();
    if (runner && runner->End() == ScriptRunner::Progress::Failed) {
        std::cerr << PrintableText::Of(runner->failure()) << "\n";
        return 2;
    }
    return 0;
}

}  // namespace deadeye
