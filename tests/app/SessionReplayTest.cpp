// A session played in the window, recorded as an input script and replayed headless, ends
// the same: the same objects active, the same slider values, on the same clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "app/ScriptRunner.h"
#include "app/SessionRecorder.h"
#include "app/WindowedFrontInput.h"
#include "platform/app/Screen.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Slider.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

using Kind = WindowEvent::Kind;

// Leaves pointerId at its default, so the whole session is played with a single pointer.
WindowEvent Event(Kind kind, float x = 0, float y = 0, float wheel = 0) {
    WindowEvent e;
    e.kind = kind;
    e.position = {x, y};
    e.wheelSteps = wheel;
    return e;
}

// What a session leaves behind: which objects are active, where the sliders stand, how
// far the view was swiped, and the clock.
struct Outcome {
    // Both maps are keyed by the names from the root down, such as "Canvas/Levels/Ready". Siblings
    // of the same name share a key, and the one visited last wins.
    std::map<std::string, bool> active;
    std::map<std::string, float> sliders;
    // A running sum over the frames, because the axis reports only the movement of the current
    // one. Movements in opposite directions cancel out.
    float swiped = 0;
    double clock = 0;
    // Compares the float and double members exactly, with no tolerance, so a replay whose clock
    // drifts by the last bit already counts as different.
    bool operator==(const Outcome&) const = default;
};

// Walks the hierarchy depth first and writes each object under its path. Inactive objects are
// visited as well, since the descent does not depend on the active flag; that is how the outcome
// can tell a hidden screen from a shown one.
void Visit(Transform* transform, const std::string& path, Outcome& outcome) {
    GameObject* object = transform->gameObject();
    outcome.active[path] = object->activeInHierarchy();
    if (auto* slider = object->GetComponent<Slider>()) outcome.sliders[path] = slider->value();
    for (int i = 0; i < transform->childCount(); ++i) {
        Transform* child = transform->GetChild(i);
        Visit(child, path + "/" + child->gameObject()->name(), outcome);
    }
}

class SessionReplayTest : public test::TestWorld {
protected:
    // The resolution is static, not part of a world, so the recorded world and the replaying one
    // both see 1280 by 720.
    SessionReplayTest() { Screen::SetResolution(1280, 720, false); }

    // Loads the same fixture scene into whichever world is given, so that recording and replay
    // start from the same state. A failed load is reported but does not stop the test here.
    static void LoadMenu(World& into) {
        into.content().SetRoot(test::FixturePath("script-content"));
        std::vector<std::string> errors;
        EXPECT_TRUE(into.scenes().LoadNow("Menu", errors)) << ::testing::PrintToString(errors);
    }
    // Must run once after each Step: a skipped frame would lose its share of the swipe. The clock
    // and the map entries are overwritten each time, so they end up holding the state after the
    // last frame.
    static void Observe(World& of, Outcome& outcome) {
        outcome.swiped += TouchControls::GetAxis("Mouse X");
        outcome.clock = of.clock().Now();
        for (GameObject* root : of.RootObjects()) Visit(root->transform(), root->name(), outcome);
    }
};

TEST_F(SessionReplayTest, ARecordedWindowSessionReplaysToTheSameOutcome) {
    // Frames of uneven length, as the wall clock gives them, each with the window's events.
    const std::vector<std::pair<double, std::vector<WindowEvent>>> session{
        {0.016, {}},
        {0.021, {Event(Kind::PointerDown, 640, 420), Event(Kind::PointerUp, 640, 420)}},  // Play
        {0.017, {Event(Kind::PointerDown, 1000, 600)}},                                   // over the view
        {0.033, {Event(Kind::PointerMove, 1012.5f, 603), Event(Kind::PointerMove, 1020, 590)}},
        {0.016, {Event(Kind::PointerUp, 1020, 590)}},
        {0.018, {Event(Kind::PointerDown, 540, 200), Event(Kind::PointerMove, 700, 200), Event(Kind::PointerUp, 700, 200)}},
        {0.016, {Event(Kind::Wheel, 640, 200, 2)}},  // the volume slider, two notches
        {0.050, {Event(Kind::PointerDown, 640, 420), Event(Kind::PointerUp, 640, 420)}},  // Start
        {0.016, {}},
    };
    // Declared outside the block below because the recorded text is parsed, printed and written to
    // a file after the recorder is gone.
    std::ostringstream recorded;
    Outcome played;
    {
        LoadMenu(world);
        SessionRecorder recorder(recorded);
        recorder.Note("replay with: deadeye run --scene Menu --seed 1 --script FILE");
        auto& input = InputSystem::For(world).UseSource<WindowedFrontInput>();
        input.RecordTo(&recorder);
        for (const auto& [seconds, events] : session) {
            // The events have to be fed before Step, which consumes them as this frame's input.
            // EndFrame comes after Step because it takes the clock as the step has left it.
            input.Feed(events);
            recorder.ScreenSize(Screen::width, Screen::height);
            world.Step(seconds);
            recorder.EndFrame(world.clock().Now());
            Observe(world, played);
        }
    }
    // These three checks keep the comparison further down from passing on nothing: a session whose
    // clicks, wheel and drag had no effect would also replay to an equal outcome.
    ASSERT_TRUE(played.active.at("Canvas/Levels/Ready")) << "the session reaches the end of the menu\n" << recorded.str();
    ASSERT_NE(played.sliders.at("Canvas/Levels/VolumeSlider"), 0.25f);
    ASSERT_NE(played.swiped, 0.f);

    std::vector<std::string> errors;
    auto script = InputScript::Parse(recorded.str(), "session.txt", errors);
    // Stops the test on a parse error, since the script is dereferenced and moved from below.
    ASSERT_TRUE(script) << ::testing::PrintToString(errors) << recorded.str();
    Outcome replayed;
    {
        // A fresh world, so nothing the played session changed can leak into the replay.
        World replay;
        LoadMenu(replay);
        ScriptRunner runner(std::move(*script), InputSystem::For(replay).UseSource<ScriptedInputSource>());
        ScriptRunner::Progress progress;
        // Advance prepares the input of the coming frame, so it runs before Step. When it reports
        // anything but Running the loop ends without another step, and the outcome stays that of
        // the last replayed frame.
        while ((progress = runner.Advance()) == ScriptRunner::Progress::Running) {
            // The recorded frame time drives the clock; a sixtieth of a second is used only when
            // the script gives none.
            replay.Step(runner.frameTime().value_or(1.0 / 60));
            Observe(replay, replayed);
        }
        EXPECT_EQ(progress, ScriptRunner::Progress::Finished) << runner.failure();
    }
    EXPECT_EQ(replayed, played) << recorded.str();

    // The command line plays the same file to the same end.
    test::TempFolder folder;
    const auto file = folder.Path() / "session.txt";
    // The added line makes the run check the end state itself, as the process gives no access to
    // its objects.
    test::TempFolder::WriteBytes(file, recorded.str() + "expect-active Canvas/Levels/Ready\n");
    auto result = test::RunDeadeye({"run", "--data-dir", (folder.Path() / "data").string(), "--content-dir",
                                    test::FixturePath("script-content"), "--script", file.string()});
    EXPECT_EQ(result.status, 0) << result.output;
    // The nine entries of the session add up to 0.203 s: 0.016 + 0.021 + 0.017 + 0.033 + 0.016 +
    // 0.018 + 0.016 + 0.050 + 0.016.
    EXPECT_NE(result.output.find("stopped after 9 frames, 0.203 s, scene 'Menu'"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace deadeye
