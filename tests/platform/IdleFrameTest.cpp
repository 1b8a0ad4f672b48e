// Idle frames: a world in which nothing would act passes frames by on the clocks alone, and
// what it does afterwards (when, in which frame, with which clock values) is what running
// every frame gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/tween/Tween.h"

namespace deadeye {
namespace {

// Plays each case twice through the same uneven frame lengths, once stepping each frame and once
// skipping those the world reports as idle, and expects identical traces. Behaviours, routines and
// systems write to the trace through Note, which adds the clock values, so an event that moves to
// another frame shows up as a difference. The trace is a global pointer that Play aims at the
// current run's lines; Note may be called only while it is set. Small behaviours and systems below
// supply the different ways a world can be at rest or busy.
std::vector<std::string>* trace = nullptr;

// One line of what happened, with every clock a behaviour can read.
void Note(const std::string& what) {
    char clocks[200];
    // 17 significant digits tell any two doubles apart and 9 any two floats, so comparing the text
    // compares the clocks exactly, not after rounding.
    std::snprintf(clocks, sizeof clocks, " frame %ld time %.17g unscaled %.17g fixed %.17g real %.17g dt %.9g", Time::frameCount,
                  Time::time, Time::unscaledTime, Time::fixedTime, Time::realtimeSinceStartup, Time::deltaTime);
    trace->push_back(what + clocks);
}

class Sleeper : public Behaviour {
public:
    // The second wait is set up only once the first has ended, so a first wake-up in the wrong
    // frame shifts the later line as well.
    Routine WaitsGameTime(float seconds) {
        co_await WaitForSeconds{seconds};
        Note("game-time wait over");
        co_await WaitForSeconds{seconds};
        Note("second game-time wait over");
    }
    Routine WaitsRealTime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        Note("real-time wait over");
    }
    Routine WaitsOnAnother() {
        // The inner routine waits twice, so this one resumes after about 0.8 s of game time, woken
        // by the other routine's end and not by a clock of its own.
        co_await WaitFor{StartRoutine(WaitsGameTime(0.4f))};
        Note("waited on a routine");
    }
    // Plays `seconds` of silence from a source beside this one.
    AudioSource* PlaysSilence(float seconds, bool loop) {
        sound = AudioClip::CreateSilent("silence", seconds);
        auto* source = gameObject()->AddComponent<AudioSource>();
        source->clip = sound.get();
        source->loop = loop;
        source->Play();
        return source;
    }
    // Owns the clip, which the source holds by plain pointer. A second PlaysSilence on the same
    // sleeper would free the first clip, so each sleeper can play one sound.
    std::unique_ptr<AudioClip> sound;
    // Plays a clip of `seconds` on a legacy animation of the object.
    static Animation* Animates(GameObject* object, float seconds, bool loop) {
        auto* animation = object->AddComponent<Animation>();
        animation->AddClip({"move", seconds, loop, 1.f});
        animation->Play("move");
        return animation;
    }
    Routine NotesAnimation(Animation* animation, float seconds) {
        co_await WaitForSeconds{seconds};
        // Reading the position shows whether skipped frames moved the animation on: a 0.7 s loop
        // read after 1.9 s should be about 0.5 s into its third pass.
        Note("animation at " + std::to_string(animation->time()) + (animation->isPlaying() ? " playing" : " stopped"));
    }
    // Where a sound's playback stands at a moment of game time.
    Routine NotesPlayback(AudioSource* source, float seconds) {
        co_await WaitForSeconds{seconds};
        Note("playback at " + std::to_string(source->time()) + (source->isPlaying() ? " playing" : " stopped"));
    }
    Routine PollsEveryFrame() {
        // The waiting takes 30 of the 300 frames played, which leaves a long stretch afterwards
        // with nothing pending.
        for (int i = 0; i < 30; ++i) co_await NextFrame{};
        Note("thirty frames later");
    }
    void OnDestroy() override { Note("destroyed"); }
};

class Busy : public Behaviour {
public:
    int updates = 0;
    void Update() override {
        // One line per 50 updates keeps the trace short while still showing a lost update, since
        // the line would then move to a later frame.
        if (++updates % 50 == 0) Note("update");
    }
};

// Works for some frames, then rests until a routine of its own gives it more work.
class Settler : public Behaviour {
public:
    int framesOfWork = 20;
    void Update() override {
        // The guard stops the count at zero, so "settled" is noted once for each spell of work.
        if (framesOfWork > 0 && --framesOfWork == 0) Note("settled");
    }
    // Rest is read from the counter that Update runs down, so it ends as soon as the routine puts
    // 15 back.
    bool AtRest() const override { return framesOfWork == 0; }
    Routine MoreWorkLater(float seconds) {
        co_await WaitForSeconds{seconds};
        framesOfWork = 15;
        Note("more work");
    }
};

// Acts once the game time reaches a deadline of its own and rests until then.
class Deadline : public Behaviour {
public:
    double at = 1.3;
    bool done = false;
    void Update() override {
        if (!done && Time::time >= at) {
            done = true;
            Note("deadline");
        }
    }
    // At rest even while the deadline is pending. That is only sound together with AddWakeTimes,
    // which names the moment when Update has to run; without it the frame that reaches 1.3 s could
    // be skipped and the note would come late or not at all.
    bool AtRest() const override { return true; }
    void AddWakeTimes(WakeTimes& wake) const override {
        if (!done) wake.AtGameTime(at);
    }
};

// Systems with clock work of their own at both ends of a frame: what the end-of-frame one sees
// of the early one's work must not depend on the order the systems were added in.
int earlyTicks = 0;
// Does not hold up skipping, yet has work in each frame: the idle hook repeats what EarlyUpdate
// does, so the count grows by one per frame whether the frame is stepped or skipped.
class EarlyTicker : public EngineSystem {
public:
    void EarlyUpdate() override { ++earlyTicks; }
    bool Quiescent() const override { return true; }
    void PassIdleEarlyUpdate() override { EarlyUpdate(); }
};
// Added before the ticker in its case. If skipped frames ran one system's hooks after the other's,
// this one would see 49 ticks in the 50th frame and its line would appear a frame late.
class EndOfFrameWatcher : public EngineSystem {
public:
    void Render() override {
        if (earlyTicks % 50 == 0) Note("the end of the frame sees " + std::to_string(earlyTicks) + " early ticks");
    }
    bool Quiescent() const override { return true; }
    void PassIdleRender() override { Render(); }
};

struct Case {
    const char* name;
    float timeScale;
    std::function<void(Sleeper&)> setUp;
    // True asks for at least one skipped frame, false for none at all.
    bool idleFramesExpected;
};

struct Played {
    std::vector<std::string> lines;
    long idleFrames = 0;
};

Played Play(const Case& c, bool idleSkip) {
    Played run;
    trace = &run.lines;
    {
        World world;
        // A static, so it is set for each play rather than left as the previous case had it.
        Time::timeScale = c.timeScale;
        auto* sleeper = GameObject::Create("sleeper")->AddComponent<Sleeper>();
        world.Step(1.0 / 60.0);  // Start runs
        c.setUp(*sleeper);
        for (int frame = 0; frame < 300; ++frame) {
            // Frames 3, 10, 17 and so on are double length, 43 of the 300, so a play lasts 343/60
            // s, about 5.7 s. The slowest wait case, twice 1.25 s at half speed, needs about 5 s
            // and still fits.
            const double dt = frame % 7 == 3 ? 1.0 / 30.0 : 1.0 / 60.0;  // uneven frames, as a busy machine gives
            // The question and the skip must get the same length, because whether something falls
            // due within the frame depends on it.
            if (idleSkip && world.NextFrameIdle(dt)) {
                world.SkipIdleFrame(dt);
                ++run.idleFrames;
            } else {
                world.Step(dt);
            }
        }
        // Compares the final clocks too, even when a case's last event came long before.
        Note("end");
    }
    // Cleared only once the world is gone, since an OnDestroy run during its teardown still writes
    // through the pointer.
    trace = nullptr;
    return run;
}

TEST(IdleFrameTest, PassingIdleFramesByChangesNothingThatHappensOrWhen) {
    const Case cases[] = {
        {"game-time waits", 1, [](Sleeper& s) { s.StartRoutine(s.WaitsGameTime(1.25f)); }, true},
        {"game-time waits at half speed", 0.5f, [](Sleeper& s) { s.StartRoutine(s.WaitsGameTime(1.25f)); }, true},
        {"real-time wait while time stands still", 0, [](Sleeper& s) { s.StartRoutine(s.WaitsRealTime(2)); }, true},
        {"a routine waiting on another", 1, [](Sleeper& s) { s.StartRoutine(s.WaitsOnAnother()); }, true},
        {"delayed and repeating calls", 1,
         [](Sleeper& s) {
             s.Invoke("once", 0.7f, [] { Note("invoked"); });
             s.InvokeRepeating("repeat", 0.3f, 1.1f, [] { Note("repeated"); });
         },
         true},
        {"a delayed destroy", 1, [](Sleeper& s) { GameObject::Destroy(s.gameObject(), 2.5f); }, true},
        {"a tween, then a wait", 1,
         [](Sleeper& s) {
             // The tween ends about 1 s in and the wait at 1.5 s, so there is a stretch in which
             // only the wait is left.
             Tween::Value(s.gameObject(), 0, 1, 0.8f, [](float) {}).setDelay(0.2f).setOnComplete([] { Note("tween done"); });
             s.StartRoutine(s.WaitsGameTime(1.5f));
         },
         true},
        {"a routine waiting frame by frame", 1, [](Sleeper& s) { s.StartRoutine(s.PollsEveryFrame()); }, true},
        {"a behaviour updating every frame", 1,
         [](Sleeper& s) {
             s.gameObject()->AddComponent<Busy>();
             s.StartRoutine(s.WaitsGameTime(1.25f));
         },
         false},
        {"a behaviour at rest until a deadline of its own", 1,
         [](Sleeper& s) { s.gameObject()->AddComponent<Deadline>(); }, true},
        {"a looping sound playing", 1,
         [](Sleeper& s) { s.StartRoutine(s.NotesPlayback(s.PlaysSilence(0.7f, true), 1.9f)); },
         true},
        {"a sound that ends", 1,
         [](Sleeper& s) {
             // One note falls inside the 0.9 s clip and one after its end, so both the playing and
             // the stopped state are compared.
             AudioSource* source = s.PlaysSilence(0.9f, false);
             s.StartRoutine(s.NotesPlayback(source, 0.5f));
             s.StartRoutine(s.NotesPlayback(source, 1.5f));
         },
         true},
        {"an animation looping and one that ends", 1,
         [](Sleeper& s) {
             s.StartRoutine(s.NotesAnimation(Sleeper::Animates(s.gameObject(), 0.7f, true), 1.9f));
             Animation* once = Sleeper::Animates(GameObject::Create("other"), 0.9f, false);
             s.StartRoutine(s.NotesAnimation(once, 0.5f));
             s.StartRoutine(s.NotesAnimation(once, 1.5f));
         },
         true},
        {"clock work at both ends of the frame, the later system added first", 1,
         [](Sleeper& s) {
             // The counter outlives each world, so both plays have to start it from zero.
             earlyTicks = 0;
             World& world = s.gameObject()->world();
             world.AddSystem<EndOfFrameWatcher>();
             world.AddSystem<EarlyTicker>();
             s.StartRoutine(s.WaitsGameTime(1.25f));
         },
         true},
        {"a behaviour at rest between spells of work", 1,
         [](Sleeper& s) {
             auto* settler = s.gameObject()->AddComponent<Settler>();
             // The first 20 frames of work take about 0.4 s, so the settler rests until the
             // routine wakes it at 1.25 s.
             settler->StartRoutine(settler->MoreWorkLater(1.25f));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Played everyFrame = Play(c, false);
        const Played skipping = Play(c, true);
        EXPECT_EQ(skipping.lines, everyFrame.lines);
        // The "end" line is there in each run, so a single line would mean the case itself noted
        // nothing.
        EXPECT_GT(everyFrame.lines.size(), 1u) << "the case shows nothing";
        EXPECT_EQ(skipping.idleFrames > 0, c.idleFramesExpected) << skipping.idleFrames << " idle frames";
    }
}

TEST(IdleFrameTest, OnlyAManualClockLetsAFrameBeKnownIdleBeforehand) {
    {
        World manual;
        EXPECT_TRUE(manual.NextFrameIdle(1.0 / 60.0)) << "an empty world";
    }
    World wall(std::make_unique<WallClock>());
    // Nothing is in this world either; the clock alone makes the answer false.
    EXPECT_FALSE(wall.NextFrameIdle(1.0 / 60.0));
}

}  // namespace
}  // namespace deadeye
