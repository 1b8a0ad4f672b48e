// The frame's clocks, fixed steps, routines and delayed calls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace deadeye {
namespace {

// Drives a test world frame by frame and checks what the clocks, fixed updates, routines and
// delayed calls have done by then. Host's coroutines append labels and frame numbers to its trace,
// and most routine tests compare that whole trace, so both the order and the frame of a resume
// matter. Nothing moves between calls to Step or RunFor, except that StartRoutine runs a body up
// to its first wait. The Time settings are static and shared by everything in the world, so a test
// sets the scale just before the frames it should affect.
class Stepper : public Behaviour {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

class Host : public Behaviour {
public:
    std::vector<std::string> trace;
    // The label is taken by value because a coroutine keeps its parameters across suspensions. A
    // reference to the temporary string built at the call would dangle by the time the end line is
    // written.
    Routine Waits(std::string label, float seconds, bool realtime) {
        trace.push_back(label + ":begin");
        if (realtime) co_await WaitForSecondsRealtime{seconds};
        else co_await WaitForSeconds{seconds};
        trace.push_back(label + ":end@" + std::to_string(Time::frameCount));
    }
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame{};
            trace.push_back("frame " + std::to_string(Time::frameCount));
        }
    }
    Routine EndOfFrameThenNext() {
        co_await EndOfFrame{};
        trace.push_back("eof " + std::to_string(Time::frameCount));
        co_await EndOfFrame{};
        trace.push_back("eof " + std::to_string(Time::frameCount));
    }
    Routine Child() {
        co_await WaitForSeconds{0.1f};
        trace.push_back("child done");
    }
    Routine Parent() {
        // Child runs to its own first wait inside StartRoutine, before Parent suspends on the
        // handle.
        co_await WaitFor{StartRoutine(Child())};
        trace.push_back("parent resumed");
    }
    // Each level waits on the next; the innermost waits `frames` frames.
    Routine Nested(int depth, int frames) {
        if (depth == 0) {
            for (int i = 0; i < frames; ++i) co_await NextFrame{};
        } else {
            co_await WaitFor{StartRoutine(Nested(depth - 1, frames))};
        }
        // Reached only after the level below has finished, so the trace runs from level 0
        // outwards.
        trace.push_back("level " + std::to_string(depth) + "@" + std::to_string(Time::frameCount));
    }
    Routine StopsItself() {
        trace.push_back("before");
        co_await NextFrame{};
        // The call comes from the body being stopped, which still runs on to its next wait. That
        // wait must then never resume.
        StopAllRoutines();
        co_await NextFrame{};
        trace.push_back("never");
    }
};

class TimeAndRoutineTest : public test::TestWorld {
protected:
    // Base classes are constructed before members, so TestWorld is already built when this creates
    // the object.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(TimeAndRoutineTest, DeltaTimeIsScaledAndCapped) {
    Time::timeScale = 0.5f;
    Step(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
    Step(2.0);
    // The cap comes before the scale: the 2 s frame is first cut to maximumDeltaTime, then halved.
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::maximumDeltaTime * 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, Time::maximumDeltaTime) << "a long frame does not jump real-time tweens";
    EXPECT_FLOAT_EQ(Time::realDeltaTime, 2.f);
    // The startup clock adds the uncapped frames, 0.1 + 2.0.
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.1, 1e-9);
    Time::timeScale = 0;
    const double frozen = Time::time;
    Step(1.0);
    EXPECT_EQ(Time::time, frozen);
}

TEST_F(TimeAndRoutineTest, FixedStepsFollowTheAccumulatorAndStopAtTimeScaleZero) {
    auto* stepper = GameObject::Create("s")->AddComponent<Stepper>();
    struct Case {
        float scale, fixed;
        double frame;
        int frames, expected;
    };
    // Expected counts are frame time times frames over the fixed step: 10 × 0.01 / 0.02 = 5, and 5
    // × 0.016 / 0.008 = 10. The last case asks for about 300 steps in one frame and gets the
    // per-frame limit instead.
    for (const Case& c : {Case{1, 0.02f, 0.01, 10, 5}, Case{1, 0.02f, 0.05, 2, 5}, Case{0, 0.02f, 0.1, 5, 0},
                          Case{1, 0.008f, 0.016, 5, 10}, Case{1, 0.001f, 0.3, 1, World::kMaxFixedStepsPerFrame}}) {
        Time::timeScale = c.scale;
        Time::fixedDeltaTime = c.fixed;
        Step();  // lets Start run and flushes part of the accumulator
        // Steps taken during the settling frame must not count towards the case.
        stepper->fixed = 0;
        Time::fixedDeltaTime = c.fixed;
        Step(c.frame, c.frames);
        // One step either way is allowed, since the accumulator may carry a remainder into or out
        // of the measured frames.
        EXPECT_NEAR(stepper->fixed, c.expected, 1) << "scale " << c.scale << " step " << c.fixed << " frame " << c.frame;
    }
}

TEST_F(TimeAndRoutineTest, FirstStepRunsInsideStartRoutine) {
    host->StartRoutine(host->Waits("a", 1, false));
    EXPECT_EQ(host->trace, (std::vector<std::string>{"a:begin"}));
}

TEST_F(TimeAndRoutineTest, GameTimeWaitStopsWithTimeScaleButRealtimeDoesNot) {
    host->StartRoutine(host->Waits("game", 0.5f, false));
    host->StartRoutine(host->Waits("real", 0.5f, true));
    Time::timeScale = 0;
    RunFor(1.0, 0.1);
    EXPECT_EQ(host->trace.size(), 3u);
    // rfind with position 0 tests for a prefix, leaving the frame number after the @ out of it.
    EXPECT_EQ(host->trace[2].rfind("real:end", 0), 0u);
    Time::timeScale = 1;
    // The game wait still needs its full 0.5 s, as the frozen second counted for nothing.
    RunFor(0.6, 0.1);
    EXPECT_EQ(host->trace.size(), 4u);
}

TEST_F(TimeAndRoutineTest, ZeroWaitsResumeNextFrameNotNow) {
    host->StartRoutine(host->Waits("z", 0, false));
    host->StartRoutine(host->Frames(2));
    const long startFrame = Time::frameCount;
    Step();
    Step();
    EXPECT_EQ(host->trace, (std::vector<std::string>{"z:begin", "z:end@" + std::to_string(startFrame + 1),
                                                      "frame " + std::to_string(startFrame + 1),
                                                      "frame " + std::to_string(startFrame + 2)}));
}

TEST_F(TimeAndRoutineTest, EndOfFrameResumesThisFrameThenTheNext) {
    Step();
    host->StartRoutine(host->EndOfFrameThenNext());
    const long now = Time::frameCount;
    Step();
    Step();
    // Started between frames: the first end of frame is the next frame's.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"eof " + std::to_string(now + 1), "eof " + std::to_string(now + 2)}));
}

TEST_F(TimeAndRoutineTest, WaitForAnotherRoutine) {
    host->StartRoutine(host->Parent());
    RunFor(0.3, 0.05);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(TimeAndRoutineTest, NestedRoutinesResumeInTheFrameTheirChildEnds) {
    for (int frames : {1, 3}) {
        host->trace.clear();
        host->StartRoutine(host->Nested(3, frames));
        // Taken before stepping. With 3 frames to wait, all four levels must end at the current
        // frame + 3; a frame lost per level would show as differing numbers.
        const std::string end = "@" + std::to_string(Time::frameCount + frames);
        Step(1.0 / 60, frames + 1);
        EXPECT_EQ(host->trace, (std::vector<std::string>{"level 0" + end, "level 1" + end, "level 2" + end, "level 3" + end}));
    }
}

TEST_F(TimeAndRoutineTest, RoutinesStopOnStopInactiveAndDestroy) {
    RoutineHandle stopped = host->StartRoutine(host->Waits("s", 0.1f, false));
    host->StopRoutine(stopped);
    EXPECT_FALSE(stopped.IsRunning());
    host->StartRoutine(host->StopsItself());
    RunFor(0.5);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"s:begin", "before"}));

    host->trace.clear();
    host->StartRoutine(host->Waits("i", 0.1f, false));
    host->gameObject()->SetActive(false);
    // Switching the object back on does not revive the routine, so the 0.5 s that follow add no
    // end line.
    host->gameObject()->SetActive(true);
    RunFor(0.5);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"i:begin"}));

    host->trace.clear();
    RoutineHandle pending = host->StartRoutine(host->Waits("d", 0.1f, false));
    Object::Destroy(host);
    Step();
    // The handle outlives the destroyed host and can still be asked.
    EXPECT_FALSE(pending.IsRunning());
    EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(TimeAndRoutineTest, StartRoutineOnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(host->Waits("x", 1, false)));
    // Even the begin line is missing: calling Waits only creates the coroutine, and a refused
    // start never runs its body.
    EXPECT_TRUE(host->trace.empty());
    EXPECT_TRUE(Logged("is inactive"));
}

TEST_F(TimeAndRoutineTest, InvokeByNameCancelAndRepeat) {
    int once = 0, repeated = 0;
    host->Invoke("once", 0.5f, [&] { ++once; });
    host->InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++repeated; });
    EXPECT_TRUE(host->IsInvoking("once"));
    RunFor(0.25, 0.05);
    EXPECT_EQ(once, 0);
    EXPECT_GE(repeated, 1);
    // Cancelling by name leaves the other pending call alone, so "once" still fires at 0.5 s.
    host->CancelInvoke("tick");
    const int afterCancel = repeated;
    RunFor(0.5, 0.05);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, afterCancel);
    EXPECT_FALSE(host->IsInvoking("once"));
    host->Invoke("a", 1, [&] { ++once; });
    host->Invoke("b", 1, [&] { ++once; });
    host->CancelInvoke();
    RunFor(2, 0.1);
    EXPECT_EQ(once, 1);
}

TEST_F(TimeAndRoutineTest, AFailingDelayedCallStopsWithOneLogLine) {
    struct Case {
        const char* what;
        std::function<void()> call;
        float repeat;
    };
    int after = 0;
    // Calling an empty std::function throws std::bad_function_call, so the null case fails in the
    // same way as the throwing ones.
    const Case cases[] = {
        {"no callable", nullptr, 0},
        {"a throwing call", [] { throw std::runtime_error("boom"); }, 0},
        {"a throwing repeating call", [] { throw std::runtime_error("boom"); }, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t linesBefore = LogLines().size();
        host->InvokeRepeating("bad", 0.05f, c.repeat, c.call);
        // Due at the same moment as the failing call and queued behind it, so it shows that one
        // failure does not take later calls down.
        host->Invoke("after", 0.05f, [&] { ++after; });
        EXPECT_NO_THROW(RunFor(0.5));
        EXPECT_FALSE(host->IsInvoking("bad"));
        // One line even for the repeating call, which would otherwise fail about ten times in 0.5
        // s.
        EXPECT_EQ(LogLines().size(), linesBefore + 1);
        EXPECT_TRUE(Logged("delayed call 'bad' stopped by an exception"));
    }
    EXPECT_EQ(after, 3);
}

TEST_F(TimeAndRoutineTest, InvokeWaitsOutAFrozenTimeScale) {
    int fired = 0;
    host->Invoke("later", 0.2f, [&] { ++fired; });
    Time::timeScale = 0;
    // Five times the delay passes in real time without using up any of it.
    RunFor(1);
    EXPECT_EQ(fired, 0);
    Time::timeScale = 1;
    RunFor(0.3);
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace deadeye
