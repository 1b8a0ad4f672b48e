// The headless run through the menus.
#include "app/MenuRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/MenuBot.h"
#include "app/HeadlessWorld.h"
#include "platform/app/InterruptRequest.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ParsedJsonCache.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/log/Log.h"

namespace deadeye {

namespace {
// A time of 12.5 gives "[  12.50 s]": the number is padded to seven characters so transcript lines
// stay aligned, and snprintf cuts an overlong text instead of overrunning the buffer.
std::string Stamp() {
    char text[32];
    std::snprintf(text, sizeof text, "[%7.2f s]", Time::realtimeSinceStartup);
    return text;
}
}  // namespace

int MenuRunResult::exitStatus(int asked) const {
    // Tested before the count, since a run asked for 0 missions would otherwise report success
    // even when its scene never loaded.
    if (!loaded) return 2;
    return won >= asked ? 0 : 1;
}

MenuRunResult RunMenus(const MenuRunOptions& options) {
    MenuRunResult result;
    // The walk goes back and forth between the menu and the gameplay scene.
    const ParsedJsonCache::Keeping keepParsedContent;
    HeadlessWorld headless(options.seed, options.contentDir);
    headless.UseSilentDevices();
    World& world = headless.world();
    auto& input = InputSystem::For(world).UseSource<ScriptedInputSource>();
    std::vector<std::string> errors;
    if (!world.scenes().LoadNow(options.scene, errors)) {
        for (const std::string& e : errors) Log::Write(e);
        Log::Line("scene '", options.scene, "' could not be loaded");
        result.loaded = false;
        return result;
    }
    Log::Line(Stamp(), " the bot starts the game at scene '", options.scene, "' to win ", options.missions,
              options.missions == 1 ? " mission" : " missions", ", seed ", options.seed);
    MenuBot bot(input, options.missions);
    bot.onAction = [](const std::string& line) { Log::Line(Stamp(), " bot ", line); };
    // One budget for the whole run, not per mission: 3 missions at 300 s give 900 s, and time a
    // quick win leaves over goes to the later ones.
    const double limit = options.maxSecondsPerMission * options.missions;
    const auto frameDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.frameTime));
    auto nextFrame = std::chrono::steady_clock::now();
    while (!bot.done() && Time::realtimeSinceStartup < limit && !world.quitRequested() && !InterruptRequest::received()) {
        // Think comes before Step because the input it schedules is meant for the frame that Step
        // then plays.
        bot.Think();
        world.Step(options.frameTime);
        headless.FollowClock();
        // The deadline moves on from the previous deadline, not from the present time, so after a
        // slow frame the next sleeps are shorter until the run has caught up.
        if (options.realtime) std::this_thread::sleep_until(nextFrame += frameDuration);
    }
    result.won = bot.missionsWon();
    result.lost = bot.missionsLost();
    result.interrupted = InterruptRequest::received();
    Log::Line(Stamp(), " the bot ", bot.done() ? "is done" : "stopped", ": ", result.won, " won, ", result.lost,
              " lost, last screen '", bot.screen(), "'");
    return result;
}

}  // namespace deadeye
