// Frames of walking characters: N character controllers each Move once a frame (a step
// forward while turning slowly, plus a little gravity) over a ground among 200 static
// boxes, as the zombies and soldiers of a mission do. Reports the time per frame at 100
// and 400 walkers; the cost of a frame should grow with the walkers, not their square.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace deadeye {
namespace {

constexpr int kStaticBoxes = 200;
constexpr float kHalfArea = 100.f;
constexpr float kFrame = 1.f / 60.f;
constexpr float kWalkSpeed = 1.5f;     // units per second
constexpr float kTurnSpeed = 20.f;     // degrees per second, so walkers circle inside the area
constexpr float kFallPerFrame = 0.05f;  // keeps them pressed onto the ground

class WalkerScene {
public:
    explicit WalkerScene(int walkers) {
        Log::SetStderrEnabled(false);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        AddBox({0, -0.5f, 0}, {2 * kHalfArea, 1, 2 * kHalfArea}, 0.f);
        for (int i = 0; i < kStaticBoxes; ++i) {
            const Vector3 size{1.f + 4.f * unit(random), 1.f + 4.f * unit(random), 1.f + 4.f * unit(random)};
            AddBox({across(random), size.y / 2.f, across(random)}, size, 360.f * unit(random));
        }
        for (int i = 0; i < walkers; ++i) {
            GameObject* walker = GameObject::Create("Walker");
            walker->transform()->SetPositionAndRotation({across(random), 1.f, across(random)},
                                                        Quat::Euler(0, 360.f * unit(random), 0));
            controllers_.push_back(walker->AddComponent<CharacterController>());
        }
    }

    void Frame() {
        for (CharacterController* controller : controllers_) {
            Transform& t = *controller->transform();
            t.Rotate({0, kTurnSpeed * kFrame, 0});
            controller->Move(t.forward() * (kWalkSpeed * kFrame) - Vector3(0, kFallPerFrame, 0));
        }
    }

private:
    static void AddBox(const Vector3& position, const Vector3& size, float yaw) {
        GameObject* object = GameObject::Create("Box");
        object->transform()->SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        object->AddComponent<BoxCollider>()->set_size(size);
    }

    World world_;
    std::vector<CharacterController*> controllers_;
};

void BM_CharacterWalkFrame(benchmark::State& state) {
    WalkerScene scene(static_cast<int>(state.range(0)));
    // Let everyone settle onto the ground first.
    for (int i = 0; i < 30; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["time/frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CharacterWalkFrame)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace deadeye
