// Cost of the engine's per-frame work: Update calls, routine resumes and reference tests.
#include <benchmark/benchmark.h>

#include <utility>

#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace deadeye {
namespace {

constexpr int kBehaviours = 10000;

class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public Behaviour {
public:
    int resumes = 0;
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

// One frame with 10,000 behaviours overriding Update; the rate reported is per Update call.
void BM_FrameOfUpdates(benchmark::State& state) {
    World world;
    Time::fixedDeltaTime = 1e9f;
    for (int i = 0; i < kBehaviours; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfUpdates)->Unit(benchmark::kMicrosecond);

// One frame resuming 10,000 routines that each wait for the next frame.
void BM_FrameOfRoutineResumes(benchmark::State& state) {
    World world;
    Time::fixedDeltaTime = 1e9f;
    for (int i = 0; i < kBehaviours; ++i) {
        auto* waiter = GameObject::Create("w")->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->Loop());
    }
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviours, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfRoutineResumes)->Unit(benchmark::kMicrosecond);

// One frame among 10,000 behaviours in which one object is created and one destroyed.
void BM_FrameDestroyingOne(benchmark::State& state) {
    World world;
    Time::fixedDeltaTime = 1e9f;
    for (int i = 0; i < kBehaviours; ++i) GameObject::Create("t")->AddComponent<Ticker>();
    world.Step(1.0 / 60);
    for (auto _ : state) {
        Object::Destroy(GameObject::Create("short-lived"));
        world.Step(1.0 / 60);
    }
}
BENCHMARK(BM_FrameDestroyingOne)->Unit(benchmark::kMicrosecond);

// One call of an event with n listeners; the rate reported is per listener call.
void BM_EventInvoke(benchmark::State& state) {
    Event<int> event;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i) event.AddListener([&sum](int v) { sum += v; });
    for (auto _ : state) event.Invoke(1);
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_listener"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventInvoke)->Arg(10)->Arg(1000);

void BM_RefTest(benchmark::State& state) {
    World world;
    Ref<GameObject> ref(GameObject::Create("target"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref);
        bool alive = static_cast<bool>(ref);
        benchmark::DoNotOptimize(alive);
    }
}
BENCHMARK(BM_RefTest);

class Rare : public Behaviour {};

// Looking up the few components of one type among 10,000 objects, as the bot does each frame:
// once with the scene unchanged since the last look, once after a new object each time.
void BM_FindObjectsOfType(benchmark::State& state) {
    World world;
    for (int i = 0; i < kBehaviours; ++i) {
        GameObject* object = GameObject::Create("t");
        object->AddComponent<Ticker>();
        if (i % 1000 == 0) object->AddComponent<Rare>();
    }
    const bool sceneChanges = state.range(0) != 0;
    std::size_t found = 0;
    for (auto _ : state) {
        if (sceneChanges) {
            state.PauseTiming();
            GameObject::Create("new")->AddComponent<Rare>();
            state.ResumeTiming();
        }
        found += world.FindObjectsOfType<Rare>().size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindObjectsOfType)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

template <int N> class Part : public Behaviour {};

// Casting every component of an object of many kinds to a behaviour, as each frame's look-ups
// over an object's components do; the rate reported is per cast.
void BM_CastComponentsOfOneObject(benchmark::State& state) {
    World world;
    GameObject* object = GameObject::Create("many");
    [&]<int... I>(std::integer_sequence<int, I...>) { (object->AddComponent<Part<I>>(), ...); }(std::make_integer_sequence<int, 24>{});
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& component : object->components())
            found += CastCache<Behaviour, Component>::Cast(component.get()) != nullptr;
    benchmark::DoNotOptimize(found);
    state.counters["ns_per_cast"] = benchmark::Counter(static_cast<double>(state.iterations()) * object->components().size(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CastComponentsOfOneObject);

}  // namespace
}  // namespace deadeye
