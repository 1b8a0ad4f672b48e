// Windowed frame loop: window events, one engine frame, present, pace.
#include "app/WindowedFront.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/ExitStatus.h"
#include "app/InputScript.h"
#include "app/MissionStarter.h"
#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "app/WindowedFrontInput.h"
#include "platform/app/Application.h"
#include "platform/app/InterruptRequest.h"
#include "platform/app/Screen.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/backends/GlRenderDevice.h"
#include "platform/backends/SdlAudioMixer.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/http/HttpTransportModule.h"
#include "platform/backends/SdlWindow.h"
#include "platform/backends/StbPngFile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/log/Log.h"
#include "platform/log/PrintableText.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSystem.h"

namespace deadeye {

namespace {

// Debian's DejaVu fonts (fonts-dejavu-core).
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
// The fixed step makes game time depend on the frame count alone: 60 frames advance the world by
// one second, however long they take to draw.
constexpr double kScreenshotFrameTime = 1.0 / 60.0;

using SteadyClock = std::chrono::steady_clock;

// Sleeps until the next frame is due at the application's target rate. A frame that ran a
// little late is made up by the next ones; after a long stall (more than a frame behind)
// the schedule starts afresh rather than rushing a burst of frames.
class FramePacer {
public:
    // Called once after each paced frame; next_ carries the schedule from call to call.
    void Wait() {
        const int rate = Application::targetFrameRate;
        const auto now = SteadyClock::now();
        if (rate <= 0) {
            // With no target rate nothing sleeps. The schedule still follows the clock, so a rate
            // set later starts from the present rather than from an old due time.
            next_ = now;
            return;
        }
        const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / rate));
        next_ += period;
        // At 60 frames per second the period is about 16.7 ms. A frame due at 100 ms that ends at
        // 110 keeps its due time, so the sleep returns at once and the next is due at 116.7. One
        // that ends at 130 is past 116.7, so the schedule restarts at 130.
        if (next_ + period < now) next_ = now;
        std::this_thread::sleep_until(next_);
    }

private:
    SteadyClock::time_point next_ = SteadyClock::now();
};

// A snapshot of the Screen globals; comparing two of them shows whether the game changed the size
// or the full-screen mode during a frame.
struct ScreenState {
    int width, height;
    bool fullScreen;
    bool operator==(const ScreenState&) const = default;
};

ScreenState CurrentScreen() { return {Screen::width, Screen::height, Screen::fullScreen}; }

// The screen the game draws: the window's drawable pixels, but no more than the renderer
// draws. A larger window, which only the desktop can make, shows the picture in its
// lower-left corner.
void UseDrawableSize(int width, int height, bool fullScreen, const GlRenderDevice& gl) {
    // Each side is limited on its own: with a limit of 4096 by 4096, a 5000 by 2000 window is
    // drawn at 4096 by 2000, so the aspect ratio can change.
    const int fittingWidth = std::min(width, gl.maxWidth()), fittingHeight = std::min(height, gl.maxHeight());
    if (fittingWidth != width || fittingHeight != height)
        Log::Line("the window's ", width, "x", height, " pixels are more than OpenGL draws; the game draws ", fittingWidth,
                  "x", fittingHeight);
    // Screen may now hold less than the caller passed, which is why callers take a new
    // CurrentScreen() snapshot afterwards instead of keeping their own numbers.
    Screen::SetResolution(fittingWidth, fittingHeight, fullScreen);
}

}  // namespace

// Runs in three stages: set-up, where each failure returns its own exit status, the frame loop,
// and the report with the optional screenshot. Locals are destroyed in reverse order, so the world
// goes before the window, the recorder and the record file that its systems use.
int RunWindowed(const WindowedOptions& options) {
    const bool screenshot = !options.screenshot.empty();
    std::optional<InputScript> script;
    // The script and the record file are opened before the window, so a bad path ends the run
    // without one appearing.
    if (!options.script.empty() && !(script = InputScript::Load(options.script, std::cerr))) return 2;
    std::ofstream recordFile;
    std::optional<SessionRecorder> recorder;
    if (!options.record.empty()) {
        recordFile.open(options.record, std::ios::binary | std::ios::trunc);
        if (!recordFile) {
            Log::Line("cannot record the session to ", PrintableText::Of(options.record), ": ", std::strerror(errno));
            return 4;
        }
        recorder.emplace(recordFile);
    }
    // Seeded before the scene loads, so random numbers drawn while it starts also follow from the
    // seed.
    Random::InitState(options.seed);
    std::string error;
    SdlWindow::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.hidden = screenshot;
    // The window and its GL context outlive the world, whose render device uses them.
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(windowOptions, error);
    if (!window) {
        Log::Line("cannot play in a window: ", error);
        return ExitStatus::kNoWindow;
    }
    // Comes after the window, whose GL context the device draws with.
    std::unique_ptr<GlRenderDevice> device = GlRenderDevice::Create(kFontFolder, error);
    if (!device) {
        Log::Line("cannot draw in the window: ", error);
        return ExitStatus::kNoWindow;
    }
    // Ownership moves to the render system further down and leaves the pointer empty. This
    // reference keeps the device reachable for size limits and pixel reading as long as the world
    // lives.
    GlRenderDevice& gl = *device;

    std::unique_ptr<Clock> clock;
    if (screenshot) clock = std::make_unique<ManualClock>();
    else clock = std::make_unique<WallClock>();
    World world(std::move(clock));
    if (!options.contentDir.empty()) world.content().SetRoot(options.contentDir);
    // A script stands in for the person: the window's own input goes nowhere then.
    std::optional<ScriptRunner> runner;
    WindowedFrontInput* windowInput = nullptr;
    // The input system owns the source and hands back a reference. Exactly one of runner and
    // windowInput is set from here on, and the loop tests which.
    if (script) runner.emplace(std::move(*script), InputSystem::For(world).UseSource<ScriptedInputSource>());
    else windowInput = &InputSystem::For(world).UseSource<WindowedFrontInput>();
    if (windowInput && recorder) windowInput->RecordTo(&*recorder);
    if (screenshot) world.AddSystem<NullAudioMixer>();
    else SdlAudioMixer::AddTo(world);
    // The window talks to the network, its transport loaded only now; screenshots stay offline.
    if (!screenshot) world.AddSystem<HttpDispatchSystem>(HttpTransportModule::LoadOrOffline());
    world.AddSystem<RenderSystem>(std::move(device));
    // Set before the scene loads, so objects that read the screen size as they start find the real
    // one.
    UseDrawableSize(window->drawableWidth(), window->drawableHeight(), options.fullscreen, gl);
    ScreenState applied = CurrentScreen();

    std::string scene = options.scene;
    // Only an empty name falls back to the first scene in the build list; a wrong name fails in
    // LoadNow.
    if (scene.empty() && !world.content().project().scenes().empty()) scene = world.content().project().scenes().front();
    std::vector<std::string> errors;
    if (!world.scenes().LoadNow(scene, errors)) {
        for (const std::string& e : errors) Log::Write(e);
        Log::Line("scene '", scene, "' could not be loaded");
        return 2;
    }
    Log::Line("playing scene '", scene, "' in a ", Screen::width, "x", Screen::height, " window, seed ", options.seed,
              runner ? ", by the script " + PrintableText::Of(options.script) : std::string());
    if (recorder) {
        // What a replay needs on its command line besides the script.
        const std::string start = MissionStarter::requested ? "--mission " + std::to_string(MissionStarter::requested->mission) +
                                                                  " --mode " + std::to_string(MissionStarter::requested->mode)
                                                            : "--scene " + scene;
        // Written before the loop, so the note stands above all recorded input.
        recorder->Note("replay with: deadeye run " + start + " --seed " + std::to_string(options.seed) + " --script FILE");
    }

    FramePacer pacer;
    // Taken after loading, so the reported frame rate covers the loop alone.
    const auto started = SteadyClock::now();
    long ran = 0;
    std::vector<WindowEvent> events;
    // Checked only between frames, so a frame that has begun is finished before the run stops. A
    // frame count of 0 or less sets no limit.
    while (!world.quitRequested() && !InterruptRequest::received() && (options.frames <= 0 || ran < options.frames)) {
        events.clear();
        window->PollEvents(events);
        for (const WindowEvent& e : events) {
            // The request does not leave the loop here: this frame still runs unless the script
            // ends first, and the loop condition then stops the next.
            if (e.kind == WindowEvent::Kind::Quit) world.RequestQuit();
            if (e.kind == WindowEvent::Kind::Resized) {
                UseDrawableSize(e.width, e.height, Screen::fullScreen, gl);
                // Without the new snapshot, the check at the end of the frame would take the
                // user's resize for a request by the game and resize the window again.
                applied = CurrentScreen();
            }
        }
        // Queued before the frame runs, because the input source is polled inside it.
        if (windowInput) windowInput->Feed(events);
        // Both Finished and Failed leave before another frame is stepped; End() tells them apart
        // after the loop.
        if (runner && runner->Advance() != ScriptRunner::Progress::Running) break;
        // Must come before the step: the input lines are written while the frame polls its input,
        // and the size belongs ahead of them.
        if (recorder) recorder->ScreenSize(Screen::width, Screen::height);
        if (screenshot) world.Step(kScreenshotFrameTime);
        else world.Frame();
        window->Present();
        ++ran;
        if (recorder) {
            // Closes the frame after its input lines, with the clock as the step left it.
            recorder->EndFrame(Time::realtimeSinceStartup);
            if (!recorder->good()) {
                Log::Line("cannot record the session to ", PrintableText::Of(options.record), ": the write failed");
                return 4;
            }
        }
        // A size the game asked for during the frame.
        if (CurrentScreen() != applied) {
            // The window may not grant the size asked for, so its drawable size is read back. If
            // the game asks for 1920 by 1080 and gets 1600 by 900, Screen ends at 1600 by 900, and
            // the snapshot keeps the request from repeating every frame.
            window->Resize(std::min(Screen::width, gl.maxWidth()), std::min(Screen::height, gl.maxHeight()), Screen::fullScreen);
            UseDrawableSize(window->drawableWidth(), window->drawableHeight(), Screen::fullScreen, gl);
            applied = CurrentScreen();
        }
        // Screenshot frames run on the manual clock, so sleeping would only delay the picture.
        if (!screenshot) pacer.Wait();
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    Log::Line("stopped after ", ran, " frames in ", seconds, " s (", seconds > 0 ? ran / seconds : 0.0, " frames per second)");
    // A screenshot run stopped early has no last frame to show.
    if (InterruptRequest::received()) return InterruptRequest::LogAndExitStatus();
    // Asked even when the loop ended for another reason: a closed window or a reached frame limit
    // with script lines left undone counts as a failure.
    if (runner && runner->End() == ScriptRunner::Progress::Failed) {
        std::cerr << PrintableText::Of(runner->failure()) << "\n";
        return 2;
    }

    if (screenshot) {
        RgbaPicture picture;
        // Reads from the device the render system owns, so this has to happen while the world is
        // still in scope.
        picture.pixels = gl.ReadPixels(picture.width, picture.height);
        if (!StbPngFile::Write(options.screenshot, picture, error)) {
            Log::Line("screenshot failed: ", error);
            return 4;
        }
        Log::Line("screenshot of ", picture.width, "x", picture.height, " written to ", options.screenshot);
    }
    return 0;
}

}  // namespace deadeye
