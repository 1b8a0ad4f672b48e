// A shot soldier's ragdoll from the kill shot to sleep: eleven bones of boxes and a head
// sphere, ten joints, pushed along the shot (30 N s on the struck bone, 2 N s on every bone)
// and falling onto flat ground in the kill camera's slow-motion steps of 0.008 s, one step a
// frame, for shots at different bones from different sides. Reports the time of a whole
// fall, the time per step and the steps it takes until every bone sleeps; a cheaper step
// must not buy a longer fall.
#include <benchmark/benchmark.h>

#include "platform/RagdollTestRig.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"

namespace deadeye {
namespace {

constexpr float kSlowMotionStep = 0.008f;
constexpr int kMostSteps = 2000;  // 16 s: a fall that takes longer counts as not coming to rest

struct Shot {
    HumanBone struck;
    Vector3 flight;  // unit direction of the bullet
};

bool Asleep(const test::RagdollRig& rig) {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (!rig.ragdoll->BoneBody(i)->IsSleeping()) return false;
    return true;
}

void BM_RagdollFallToSleep(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    const Shot shots[] = {
        {HumanBone::Head, {0.f, 0.f, 1.f}},
        {HumanBone::Spine, {0.6f, 0.f, -0.8f}},
        {HumanBone::LeftThigh, {-1.f, 0.f, 0.f}},
        {HumanBone::Pelvis, {0.f, -0.6f, 0.8f}},
        {HumanBone::RightUpperArm, {-0.8f, 0.f, 0.6f}},
        {HumanBone::Head, {0.8f, -0.6f, 0.f}},
        {HumanBone::LeftCalf, {0.f, 0.f, -1.f}},
        {HumanBone::Spine, {-0.6f, -0.8f, 0.f}},
    };
    const Shot& shot = shots[state.range(0)];
    long steps = 0;
    bool rested = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        Time::fixedDeltaTime = kSlowMotionStep;
        test::MakeGround();
        test::RagdollRig rig = test::MakeRagdollRig("Soldier", {0.f, 0.f, 0.f});
        world->Step(kSlowMotionStep);
        rig.ragdoll->StartRagdoll({static_cast<int>(shot.struck)}, shot.flight * 30.f, shot.flight * 2.f);
        state.ResumeTiming();
        int fall = 0;
        while (fall < kMostSteps && !Asleep(rig)) {
            world->Step(kSlowMotionStep);
            ++fall;
        }
        steps += fall;
        rested = rested && fall < kMostSteps;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["time/step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!rested) state.SkipWithError("a ragdoll did not come to rest");
}
BENCHMARK(BM_RagdollFallToSleep)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadeye
