// Cut-scene sequences: loading assets, the director's playhead and each clip kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/kits/spline/PathMover.h"
#include "platform/core/Time.h"
#include "platform/kits/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/kits/sequencer/PlayableDirector.h"
#include "platform/kits/sequencer/ScreenFade.h"
#include "platform/kits/sequencer/SequenceAsset.h"
#include "platform/kits/sequencer/TextSwitchTarget.h"
#include "platform/reflect/Reflector.h"
#include "support/TestWorld.h"

namespace deadeye {

// What a signal calls.
class SequencerTestReceiver : public Behaviour {
public:
    // Notes the game time of each call, so a test can check when a signal fired as well as how
    // often.
    void Ping() { pings.push_back(Time::time); }
    void Add(int amount) { total += amount; }
    std::vector<double> pings;
    int total = 0;
    // Signal clips name their method as text, and these are the names they can use. A name not
    // listed, such as "Explode" in the error test, makes the asset fail to load.
    static void Reflect(Reflector<SequencerTestReceiver>& r) {
        r.base<Behaviour>();
        r.method("Ping", &SequencerTestReceiver::Ping).method("Add", &SequencerTestReceiver::Add);
    }
};
// Lets a clip's "component" text find this type. An unknown type name is refused when the asset
// loads.
DEADEYE_REGISTER(SequencerTestReceiver)

// A label as the widget will present itself to text tracks.
class SequencerTestLabel : public Component, public TextSwitchTarget {
public:
    std::string labelText() const override { return text_; }
    void set_labelText(const std::string& text) override { text_ = text; }
    Color labelColor() const override { return color_; }
    void set_labelColor(const Color& color) override { color_ = color; }
    int labelFontSize() const override { return fontSize_; }
    void set_labelFontSize(int size) override { fontSize_ = size; }
    // Text, colour and size all start with values that differ from what a text clip applies (white
    // and 14 by default), so a missing revert shows in each of them.
    std::string text_ = "idle";
    Color color_ = Color::green();
    int fontSize_ = 30;
};

namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding: 4 frames are
// exactly 0.5 s and 8 are exactly 1 s. That is why tests can expect clip edges to fall on a
// certain frame and compare many times exactly.
constexpr double kFrame = 0.125;

// Gives each test a content directory of its own on disk and one director in the world. Tests
// write their sequences there as JSON and load them through the content library, so the loader is
// exercised along with playback.
class SequencerTest : public test::TestWorld {
protected:
    // The process id in the path keeps test processes running at the same time out of each other's
    // files.
    SequencerTest() : root_(std::filesystem::temp_directory_path() / ("deadeye-sequencer-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "data");
        world.content().SetRoot(root_);
        director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
    }
    ~SequencerTest() override { std::filesystem::remove_all(root_); }

    // Writes {"type": "SequenceAsset", "fields": fields} and loads it.
    SequenceAsset* Load(const std::string& name, const std::string& fields) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the library reads it below. The fields text goes in as it is, so a test
        // can also write broken clips.
        std::ofstream(root_ / "data" / (name + ".json")) << R"({"type": "SequenceAsset", "fields": )" << fields << "}";
        errors.clear();
        // Gives null both when the load fails and when the file holds an asset of another type.
        // Only messages of this load are in errors.
        return dynamic_cast<SequenceAsset*>(world.content().Asset("data/" + name + ".json", errors));
    }
    // A failed load is reported with its first message but does not end the test, so null can
    // still reach the caller.
    SequenceAsset* LoadOk(const std::string& name, const std::string& fields) {
        SequenceAsset* asset = Load(name, fields);
        EXPECT_NE(asset, nullptr) << (errors.empty() ? "" : errors.front());
        return asset;
    }
    // Looks for a part of a message, so tests can leave out the end of long error texts.
    bool HasError(const std::string& fragment) const {
        for (const std::string& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path root_;
    std::vector<std::string> errors;
    PlayableDirector* director;
};

TEST_F(SequencerTest, AssetLoadsClipsWithTheDefaultsOfTheirKind) {
    // The clips give little beyond kind, start and duration, so nearly all the values checked
    // below are filled in by the loader. The clips keep their order, which is what the indexes
    // rely on.
    SequenceAsset* asset = LoadOk("defaults", R"({"tracks": [{"name": "All", "clips": [
        {"kind": "text", "start": 0, "duration": 1},
        {"kind": "timeDilation", "start": 0, "duration": 1},
        {"kind": "light", "start": 0, "duration": 1},
        {"kind": "screenFade", "start": 0, "duration": 1},
        {"kind": "navigation", "start": 0, "duration": 1, "destination": [1, 2, 3]},
        {"kind": "activation", "start": 2, "duration": 1.5}]}]})");
    ASSERT_NE(asset, nullptr);
    const auto& clips = asset->tracks.at(0).clips;
    // Ends the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(clips.size(), 6u);
    EXPECT_EQ(clips[0].color, Color::white());
    EXPECT_EQ(clips[0].fontSize, 14);
    EXPECT_EQ(clips[1].timeScale, 1.f);
    EXPECT_EQ(clips[2].color, Color::white());
    EXPECT_EQ(clips[2].intensity, 1.f);
    EXPECT_EQ(clips[2].bounceIntensity, 1.f);
    EXPECT_EQ(clips[2].range, 10.f);
    EXPECT_EQ(clips[3].color, Color::black());
    EXPECT_EQ(clips[4].destination, Vector3(1, 2, 3));
    // The last clip runs from 2 for 1.5 seconds and so ends at 3.5, while the others end at 1.
    EXPECT_FLOAT_EQ(asset->length(), 3.5f);  // no duration given: until the last clip ends
}

TEST_F(SequencerTest, AssetErrorsNameTheFileAndThePointer) {
    struct Case {
        const char* clip;
        const char* error;
    };
    // Each error reads "file: json-pointer: message".
    const Case cases[] = {
        {R"({"kind": "fireworks", "start": 0})", "/fields/tracks/0/clips/0/kind: unknown clip kind \"fireworks\""},
        {R"({"start": 0})", "/fields/tracks/0/clips/0: a clip needs a \"kind\""},
        {R"({"kind": "activation", "start": 0, "fontSize": 3})", "/fields/tracks/0/clips/0/fontSize: a activation clip has no field"},
        {R"({"kind": "text", "start": -1, "duration": 1})", "/fields/tracks/0/clips/0/start: a clip cannot start before"},
        {R"({"kind": "text", "start": 0, "duration": "long"})", "/fields/tracks/0/clips/0/duration: expected a number"},
        {R"({"kind": "signal", "start": 0, "component": "SequencerTestReceiver", "method": "Explode"})",
         "/fields/tracks/0/clips/0: SequencerTestReceiver has no wired method \"Explode\""},
        {R"({"kind": "signal", "start": 0, "component": "NoSuchThing", "method": "Ping"})",
         "/fields/tracks/0/clips/0: unknown component type \"NoSuchThing\""},
        {R"({"kind": "signal", "start": 0, "duration": 2, "component": "SequencerTestReceiver", "method": "Ping"})",
         "/fields/tracks/0/clips/0/duration: a signal clip has no field"},
    };
    // Numbers the files, so each case loads one of its own and its error must name that file. The
    // first case expects a message starting "data/bad0.json: /fields/tracks/0/clips/0/kind".
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "bad" + std::to_string(n++);
        EXPECT_EQ(Load(name, std::string(R"({"tracks": [{"name": "T", "clips": [)") + c.clip + "]}]}"), nullptr) << c.clip;
        const std::string expected = "data/" + name + ".json: " + c.error;
        EXPECT_TRUE(HasError(expected)) << expected << "\n  got: " << (errors.empty() ? "nothing" : errors.front());
    }
}

TEST_F(SequencerTest, TimeDilationSetsTheScaleWhileItPlaysAndRestoresItAfter) {
    SequenceAsset* asset = LoadOk("slowmo", R"({"duration": 3, "tracks": [{"name": "Time", "clips": [
        {"kind": "timeDilation", "start": 1, "duration": 1, "timeScale": 0.25}]}]})");
    // On unscaled time the director is not slowed by its own clip, so frames and sequence time
    // stay in step at 0.125 s each.
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    director->Play(asset);
    // Four frames reach 0.5, before the clip starts at 1.
    Step(kFrame, 4);
    EXPECT_EQ(Time::timeScale, 1.f);
    // Four more reach exactly 1.0: a clip is already in force at its start time.
    Step(kFrame, 4);
    EXPECT_EQ(Time::timeScale, 0.25f);
    EXPECT_NEAR(director->time(), 1.0, 1e-9);
    // Eight more reach 2.0, the clip's end, where it is no longer in force and the scale is back.
    Step(kFrame, 8);
    EXPECT_EQ(Time::timeScale, 1.f);

    // Stopping inside the clip restores the scale at once.
    director->Stop();
    director->Play();
    // Setting the time applies the clip under the new position at once, with no frame in between.
    director->set_time(1.5);
    EXPECT_EQ(Time::timeScale, 0.25f);
    director->Stop();
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(SequencerTest, TimeDilationLeavesAScaleSomeoneElseSetDuringTheClip) {
    SequenceAsset* asset = LoadOk("pause", R"({"duration": 3, "tracks": [{"name": "Time", "clips": [
        {"kind": "timeDilation", "start": 0, "duration": 1, "timeScale": 0.5}]}]})");
    // The test sets the scale to 0 below. A director on game time would freeze there and never
    // reach the end of the clip, which is the part to be checked.
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    director->Play(asset);
    Step(kFrame, 2);
    EXPECT_EQ(Time::timeScale, 0.5f);
    Time::timeScale = 0.f;  // the game pauses during the cut scene
    Step(kFrame, 2);
    EXPECT_EQ(Time::timeScale, 0.f);  // the clip does not fight the pause
    // Twelve frames in all make 1.5 s, past the clip's end at 1.
    Step(kFrame, 8);
    EXPECT_EQ(Time::timeScale, 0.f);  // nor undo it when it ends
}

TEST_F(SequencerTest, GameTimeDirectorIsSlowedByItsOwnDilation) {
    SequenceAsset* asset = LoadOk("self", R"({"duration": 2, "tracks": [{"name": "Time", "clips": [
        {"kind": "timeDilation", "start": 0, "duration": 1, "timeScale": 0.5}]}]})");
    // The update mode is left at its default, game time. The clip starts at 0 and takes hold
    // inside Play, so even the first frame is slowed: 8 * 0.125 * 0.5 = 0.5.
    director->Play(asset);
    Step(kFrame, 8);  // 1 s of real time at half speed
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
}

TEST_F(SequencerTest, HoldKeepsTheLastFrameAndNoneStopsAndReverts) {
    GameObject* actor = GameObject::Create("Actor");
    // Starts inactive, so that both the clip's effect and the later revert can be seen.
    actor->SetActive(false);
    auto* label = GameObject::Create("Caption")->AddComponent<SequencerTestLabel>();
    SequenceAsset* asset = LoadOk("hold", R"({"duration": 2, "tracks": [
        {"name": "Actor", "clips": [{"kind": "activation", "start": 0.5, "duration": 1.5}]},
        {"name": "Caption", "clips": [{"kind": "text", "start": 1, "duration": 1, "text": "Enemy spotted"}]}]})");
    director->SetBinding("Actor", actor);
    director->SetBinding("Caption", label->gameObject());
    int stops = 0;
    director->stopped.AddListener([&](PlayableDirector*) { ++stops; });
    director->Play(asset);
    // The clip starts at 0.5, so Play alone leaves the actor as it was.
    EXPECT_FALSE(actor->activeSelf());
    Step(kFrame, 4);
    EXPECT_TRUE(actor->activeSelf());
    // Runs far past the duration of 2. The time stops at 2, and both clips stay in force although
    // they end right there: at the held end, the last frame counts as still inside them.
    Step(kFrame, 40);
    EXPECT_EQ(director->time(), 2.0);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_TRUE(actor->activeSelf());
    EXPECT_EQ(label->text_, "Enemy spotted");
    EXPECT_EQ(label->color_, Color::white());
    EXPECT_EQ(label->fontSize_, 14);
    // Reaching the held end is no stop, so the event has not been raised.
    EXPECT_EQ(stops, 0);

    director->Stop();
    EXPECT_FALSE(actor->activeSelf());  // reverted to how it was
    EXPECT_EQ(label->text_, "idle");
    EXPECT_EQ(label->color_, Color::green());
    EXPECT_EQ(label->fontSize_, 30);
    EXPECT_EQ(stops, 1);

    // The same sequence again, now without the hold: 24 frames are 3 s, so it passes its end,
    // stops by itself, reverts the actor and raises the event a second time.
    director->extrapolationMode = DirectorWrapMode::None;
    director->Play();
    Step(kFrame, 24);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_FALSE(actor->activeSelf());
    EXPECT_EQ(stops, 2);
}

TEST_F(SequencerTest, ActivationPostPlaybackSettings) {
    struct Case {
        int setting;
        bool activeBefore, activeAfter;
    };
    // As the rows show, 0 gives the actor back its earlier state, which takes two rows to tell
    // from a fixed result. 1 leaves it active and 2 inactive whatever it was before, and 3 ends
    // active after a clip that was still playing.
    const Case cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {2, true, false}, {3, false, true}};
    int n = 0;
    for (const Case& c : cases) {
        // A new actor for each case. Binding it below replaces the one from the case before, so an
        // earlier result cannot carry over.
        GameObject* actor = GameObject::Create("Actor");
        actor->SetActive(c.activeBefore);
        SequenceAsset* asset = LoadOk("post" + std::to_string(n++), R"({"duration": 2, "tracks": [{"name": "Actor", "postPlayback": )" +
                                                                    std::to_string(c.setting) +
                                                                    R"(, "clips": [{"kind": "activation", "start": 0, "duration": 1}]}]})");
        director->SetBinding("Actor", actor);
        director->Play(asset);
        // Two frames reach 0.25, inside the clip, so Stop has an active actor to deal with.
        Step(kFrame, 2);
        EXPECT_TRUE(actor->activeSelf());
        director->Stop();
        EXPECT_EQ(actor->activeSelf(), c.activeAfter) << "setting " << c.setting << " before " << c.activeBefore;
    }
}

TEST_F(SequencerTest, SignalsFireOnceAtTheirTime) {
    GameObject* target = GameObject::Create("Level");
    auto* receiver = target->AddComponent<SequencerTestReceiver>();
    SequenceAsset* asset = LoadOk("signals", R"({"duration": 2, "tracks": [{"name": "Level", "clips": [
        {"kind": "signal", "start": 0, "component": "SequencerTestReceiver", "method": "Add", "argument": 100},
        {"kind": "signal", "start": 0.5, "component": "SequencerTestReceiver", "method": "Ping"},
        {"kind": "signal", "start": 2, "component": "SequencerTestReceiver", "method": "Add", "argument": 1}]}]})");
    // The track finds its object by this binding, and the clip then names the component on it. It
    // has to be set before Play, since the signal at 0 fires inside that call.
    director->SetBinding("Level", target);
    director->Play(asset);
    EXPECT_EQ(receiver->total, 100);  // a signal at 0 fires as playback starts
    // Three frames reach 0.375, short of the signal at 0.5. The fourth lands on it exactly, and
    // the receiver notes 0.5 as the time.
    Step(kFrame, 3);
    EXPECT_TRUE(receiver->pings.empty());
    Step(kFrame, 1);
    ASSERT_EQ(receiver->pings.size(), 1u);
    EXPECT_DOUBLE_EQ(receiver->pings[0], 0.5);
    Step(kFrame, 40);  // the end is held: the signal there fires once
    EXPECT_EQ(receiver->pings.size(), 1u);
    // 100 from the signal at 0 plus 1 from the one at the end. Had the held end fired on each
    // frame, the total would be far higher.
    EXPECT_EQ(receiver->total, 101);

    // Moving the time is no playback: nothing fires until playback crosses a signal again.
    director->set_time(0.25);
    EXPECT_EQ(receiver->pings.size(), 1u);
    // The director is still playing after its hold, so it runs on from 0.25 and crosses 0.5 again
    // after two frames.
    Step(kFrame, 2);
    EXPECT_EQ(receiver->pings.size(), 2u);
    // Jumps to just before the signal at 2, which must not fire.
    director->set_time(1.9);
    EXPECT_EQ(receiver->total, 101);
}

TEST_F(SequencerTest, LoopingSequenceFiresItsSignalsEveryLap) {
    GameObject* target = GameObject::Create("Level");
    auto* receiver = target->AddComponent<SequencerTestReceiver>();
    SequenceAsset* asset = LoadOk("loop", R"({"duration": 1, "tracks": [{"name": "Level", "clips": [
        {"kind": "signal", "start": 0.25, "component": "SequencerTestReceiver", "method": "Ping"}]}]})");
    director->SetBinding("Level", target);
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play(asset);
    // Three seconds for a sequence of one: the signal fires at 0.25, 1.25 and 2.25. The last frame
    // lands on the lap's end, which wraps to 0, so the fourth lap's signal is still ahead.
    Step(kFrame, 24);  // three laps
    EXPECT_EQ(receiver->pings.size(), 3u);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_NEAR(director->time(), 0.0, 1e-9);
}

TEST_F(SequencerTest, TimesThatAreNotNumbersAreRefused) {
    SequenceAsset* asset = LoadOk("loop", R"({"duration": 1, "tracks": []})");
    const std::vector<double> broken = {std::nan(""), std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
    for (const double seconds : broken) {
        SCOPED_TRACE(seconds);
        // Each round needs a stopped director, so that Play begins afresh and reads the broken
        // initialTime instead of carrying on from the round before.
        director->Stop();
        director->extrapolationMode = DirectorWrapMode::Loop;
        director->initialTime = seconds;
        director->Play(asset);
        // A broken start time falls back to 0.
        EXPECT_EQ(director->time(), 0.0);
        Step(kFrame, 2);
        director->set_time(seconds);
        // A broken jump leaves the time where the two frames brought it, at 0.25.
        EXPECT_DOUBLE_EQ(director->time(), 2 * kFrame);
        Step(kFrame, 8);  // round the loop and on
        // One full lap on from 0.25 is 1.25, which wraps back to 0.25. A stored NaN or infinity
        // could not come round to this value.
        EXPECT_DOUBLE_EQ(director->time(), 2 * kFrame);
    }
}

TEST_F(SequencerTest, SignalMayStopTheDirectorThatFiredIt) {
    // The signal's track stands before the time track, so Stop is called from within the
    // director's own update while another track still has a clip in force.
    SequenceAsset* asset = LoadOk("stopper", R"({"duration": 2, "tracks": [
        {"name": "Director", "clips": [{"kind": "signal", "start": 0.5, "component": "PlayableDirector", "method": "Stop"}]},
        {"name": "Time", "clips": [{"kind": "timeDilation", "start": 0, "duration": 2, "timeScale": 0.5}]}]})");
    // The director is bound to its own object, so the signal finds the very component that fires
    // it.
    director->SetBinding("Director", director->gameObject());
    // With the scale at 0.5, a director on game time would need eight frames to reach the signal
    // instead of four.
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    director->Play(asset);
    EXPECT_EQ(Time::timeScale, 0.5f);
    Step(kFrame, 4);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    // Shows that stopping from inside a signal still gives back what the other track had changed.
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(SequencerTest, LightAndScreenFadeFollowTheirClipsAndAreGivenBack) {
    auto* light = GameObject::Create("Lamp")->AddComponent<Light>();
    // Intensity and colour are set to values the clip does not use, so the revert can be told from
    // the clip's effect. The range keeps its default of 10.
    light->intensity = 3.f;
    light->color = Color::red();
    SequenceAsset* asset = LoadOk("lights", R"({"duration": 4, "tracks": [
        {"name": "Lamp", "clips": [{"kind": "light", "start": 0, "duration": 2, "intensity": 0.5, "range": 4}]},
        {"name": "Fade", "clips": [{"kind": "screenFade", "start": 2, "duration": 1}]}]})");
    director->SetBinding("Lamp", light->gameObject());
    director->Play(asset);
    // All four values apply as soon as Play returns. Intensity and range come from the clip, while
    // colour and bounce intensity are the defaults of its kind.
    EXPECT_EQ(light->intensity, 0.5f);
    EXPECT_EQ(light->range, 4.f);
    EXPECT_EQ(light->color, Color::white());
    EXPECT_EQ(light->bounceIntensity, 1.f);
    // Sixteen frames reach 2.0, where the light clip ends and the fade clip begins.
    Step(kFrame, 16);
    EXPECT_EQ(light->intensity, 3.f);
    EXPECT_EQ(light->color, Color::red());
    EXPECT_EQ(light->range, 10.f);
    EXPECT_EQ(ScreenFade::Get().overlay().a, 0.f);  // the fade starts on the next frame from nothing
    // Half way through the fade of one second the alpha is 0.5, and three frames later it is
    // 0.875. The colour is the default black, so red stays 0.
    Step(kFrame, 4);
    EXPECT_NEAR(ScreenFade::Get().overlay().a, 0.5f, 1e-6f);
    EXPECT_EQ(ScreenFade::Get().overlay().r, 0.f);
    Step(kFrame, 3);
    EXPECT_NEAR(ScreenFade::Get().overlay().a, 0.875f, 1e-6f);
    // Two frames reach 3.125, past the fade's end at 3. The overlay is cleared then and does not
    // stay black.
    Step(kFrame, 2);
    EXPECT_EQ(ScreenFade::Get().overlay().a, 0.f);
}

TEST_F(SequencerTest, NavigationClipHandsItsDestinationOverOncePerClipStart) {
    GameObject::Create("Ground")->AddComponent<BoxCollider>()->set_size({40, 0.1f, 40});  // for the agent's mesh
    GameObject* partner = GameObject::Create("Partner");
    auto* agent = partner->AddComponent<NavMeshAgent>();
    SequenceAsset* asset = LoadOk("nav", R"({"duration": 4, "tracks": [{"name": "Partner", "clips": [
        {"kind": "navigation", "start": 0, "duration": 1, "destination": [0, 0, 10]},
        {"kind": "navigation", "start": 2, "duration": 1, "destination": [5, 0, 0]}]}]})");
    director->SetBinding("Partner", partner);
    director->Play(asset);
    // The first clip starts at 0, so the agent already has its path when Play returns, before a
    // frame has run.
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), Vector3(0, 0, 10));
    agent->ResetPath();  // the game takes over mid-clip; the clip does not hand it over again
    // Half a second in, the first clip is still in force, so a clip that set its destination on
    // each frame would have given the agent a path again.
    Step(kFrame, 4);
    EXPECT_FALSE(agent->hasPath());
    // Twelve more frames reach 2.0, the start of the second clip, which is a new start and so does
    // set a destination.
    Step(kFrame, 12);
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), Vector3(5, 0, 0));
}

TEST_F(SequencerTest, PauseHoldsTheTimeAndRealTimeModeRunsWhileFrozen) {
    // No tracks are needed, as only the director's clock is checked.
    SequenceAsset* asset = LoadOk("clock", R"({"duration": 5, "tracks": []})");
    director->Play(asset);
    Step(kFrame, 4);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    director->Pause();
    // Pausing stops the playhead although the world's frames go on, and Resume continues from 0.5
    // without catching up.
    Step(kFrame, 4);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    director->Resume();
    Time::timeScale = 0.f;
    Step(kFrame, 4);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);  // game time is frozen
    // The mode can change during playback: with the scale still 0, four frames now add 0.5. The
    // frames spent frozen are not made up for.
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    Step(kFrame, 4);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
    EXPECT_DOUBLE_EQ(director->duration(), 5.0);
}

TEST_F(SequencerTest, PlaysOnAwakeAndDisablingStops) {
    SequenceAsset* asset = LoadOk("intro", R"({"duration": 2, "tracks": [{"name": "Time", "clips": [
        {"kind": "timeDilation", "start": 0, "duration": 2, "timeScale": 0.3}]}]})");
    GameObject* cutscene = GameObject::Create("Cutscene");
    // The object is switched off before the director is added, so that playing on awake waits
    // until the asset has been assigned.
    cutscene->SetActive(false);
    auto* intro = cutscene->AddComponent<PlayableDirector>();
    intro->playableAsset = Ref<SequenceAsset>(asset);
    EXPECT_EQ(intro->state(), PlayState::Stopped);
    cutscene->SetActive(true);
    // Activating the object starts playback inside that call, with the first clip applied, and no
    // frame is needed.
    EXPECT_EQ(intro->state(), PlayState::Playing);
    EXPECT_EQ(Time::timeScale, 0.3f);
    cutscene->SetActive(false);
    EXPECT_EQ(intro->state(), PlayState::Stopped);
    // Switching the object off goes through a real stop, so the scale is given back as well.
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(SequencerTest, RebindingWhilePlayingMovesTheTrackToTheNewObject) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    first->SetActive(false);
    second->SetActive(false);
    SequenceAsset* asset = LoadOk("rebind", R"({"duration": 2, "tracks": [{"name": "Actor", "clips": [
        {"kind": "activation", "start": 0, "duration": 2}]}]})");
    director->SetBinding("Actor", first);
    director->Play(asset);
    EXPECT_TRUE(first->activeSelf());
    // The old object is in the middle of a clip here. By the next frame it must be back to how it
    // was found, and the new one must be under the clip.
    director->SetBinding("Actor", second);
    Step(kFrame);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(director->GetBinding("Actor"), second);
}

TEST_F(SequencerTest, DirectorAndItsBindingsComeFromContentAndFollowACopy) {
    // Writes data/actor.json, which the template below names as its playable asset, so it has to
    // exist before the template loads.
    LoadOk("actor", R"({"duration": 2, "tracks": [{"name": "Actor", "clips": [{"kind": "activation", "start": 0, "duration": 1}]}]})");
    std::filesystem::create_directories(root_ / "templates");
    std::ofstream(root_ / "templates" / "cutscene.json") << R"({"name": "Cutscene",
        "components": [{"type": "PlayableDirector", "fields": {"playableAsset": {"asset": "data/actor.json"},
            "extrapolationMode": 2, "bindings": [{"track": "Actor", "target": {"ref": "Actor"}}]}}],
        "children": [{"name": "Actor", "active": false},
                     {"name": "Path", "components": [{"type": "PathContainer", "fields": {"points": [[0, 0, 0], [0, 0, 4]]}}]},
                     {"name": "Walker", "components": [{"type": "PathMover",
                         "fields": {"pathContainer": {"ref": "Path"}, "speed": 2, "onStart": true, "loopType": 0}}]}]})";
    std::vector<std::string> templateErrors;
    GameObject* prototype = world.content().Template("cutscene", templateErrors);
    ASSERT_NE(prototype, nullptr) << (templateErrors.empty() ? "" : templateErrors.front());
    // Placed away from the origin, so the walker check below shows that the path moved along with
    // the copy.
    GameObject* copy = Instantiate(prototype, Vector3(10, 0, 0), Quat::identity);
    auto* copied = copy->GetComponent<PlayableDirector>();
    // Searched for under the copy, so a binding that still pointed at the prototype's actor would
    // fail the comparison.
    GameObject* actor = copy->transform()->Find("Actor")->gameObject();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetBinding("Actor"), actor);  // the binding follows the copy
    EXPECT_EQ(copied->state(), PlayState::Playing);  // it played as it came to life
    EXPECT_TRUE(actor->activeSelf());
    Step(kFrame, 8);
    EXPECT_FALSE(actor->activeSelf());
    PathMover* walker = copy->transform()->Find("Walker")->gameObject()->GetComponent<PathMover>();
    // One second at speed 2 along a path in z gives 2, and the copy's own offset gives the 10 in
    // x.
    EXPECT_LT(Vec3::Distance(walker->transform()->position(), Vector3(10, 0, 2)), 1e-4f);
    // Sixteen frames reach the duration of 2, and the director stops on that very frame.
    Step(kFrame, 8);
    EXPECT_EQ(copied->state(), PlayState::Stopped);  // wrap mode None
}

}  // namespace
}  // namespace deadeye
