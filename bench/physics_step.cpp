// The physics fixed step in a mission-sized level: 300 still boxes, six soldiers whose eleven
// bone colliders follow them while they aim at the player every frame, a trigger around the
// player's post and bodies resting on the ground. Reports the time per step while the level
// stands still, and while the resting bodies keep touching the ground and each other, with
// every crate listening for its touches or none of them (as a fallen ragdoll's bones).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace deadeye {
namespace {

constexpr int kStaticBoxes = 300;
constexpr int kSoldiers = 6;
constexpr int kBonesPerSoldier = 11;
constexpr float kHalfArea = 100.f;
constexpr float kStep = 0.02f;

// Hears every touch of its object, as hit and sound scripts do.
class TouchListener : public Behaviour {
public:
    int touches = 0;
    void OnCollisionStay(const Collision&) override { ++touches; }
    void OnTriggerStay(Collider*) override { ++touches; }
};

class LevelScene {
public:
    LevelScene(int restingBodies, bool cratesListen) {
        Log::SetStderrEnabled(false);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        AddBox({0, -0.5f, 0}, {2 * kHalfArea, 1, 2 * kHalfArea})->gameObject()->AddComponent<TouchListener>();
        for (int i = 0; i < kStaticBoxes; ++i) {
            const Vector3 size{1.f + 6.f * unit(random), 1.f + 8.f * unit(random), 1.f + 6.f * unit(random)};
            AddBox({across(random), size.y / 2.f, across(random)}, size);
        }
        for (int s = 0; s < kSoldiers; ++s) {
            GameObject* soldier = GameObject::Create("Soldier");
            soldier->transform()->set_position({across(random), 0, across(random)});
            for (int b = 0; b < kBonesPerSoldier; ++b)
                AddBox({0, 0.2f + 0.15f * static_cast<float>(b), 0}, {0.3f, 0.15f, 0.3f}, soldier->transform());
            soldiers_.push_back(soldier->transform());
        }
        BoxCollider* post = AddBox(player_, {6, 4, 6});
        post->set_isTrigger(true);
        post->gameObject()->AddComponent<TouchListener>();
        GameObject* player = GameObject::Create("Player");
        player->transform()->set_position(player_);
        player->AddComponent<Rigidbody>()->set_isKinematic(true);
        player->AddComponent<SphereCollider>()->set_radius(0.4f);
        for (int i = 0; i < restingBodies; ++i) {
            GameObject* crate = GameObject::Create("Crate");
            crate->transform()->set_position({-20.f + 1.1f * static_cast<float>(i % 30), 0.5f, -20.f + 1.1f * static_cast<float>(i / 30)});
            crate->AddComponent<BoxCollider>();
            if (cratesListen) crate->AddComponent<TouchListener>();
            auto* body = crate->AddComponent<Rigidbody>();
            // Kept from sleeping, so the step sees every pair touch each time.
            body->set_sleepThresholds(0.f, 0.f, 1e9f);
            crates_.push_back(body);
        }
        physics_ = &PhysicsSystem::Of(world_);
        for (int i = 0; i < 100; ++i) Step();
    }

    // A frame's aiming and one fixed step.
    void Step() {
        for (Transform* soldier : soldiers_) soldier->LookAt(player_);
        physics_->FixedStep(kStep);
    }

private:
    static BoxCollider* AddBox(const Vector3& position, const Vector3& size, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create("Box", parent);
        object->transform()->set_position(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->set_size(size);
        return box;
    }

    World world_;
    PhysicsSystem* physics_ = nullptr;
    const Vector3 player_{0, 12, -kHalfArea};
    std::vector<Transform*> soldiers_;
    std::vector<Rigidbody*> crates_;
};

void StepRepeatedly(benchmark::State& state, LevelScene& scene) {
    for (auto _ : state) scene.Step();
    state.counters["time/step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FixedStepStillLevel(benchmark::State& state) {
    LevelScene scene(0, true);
    StepRepeatedly(state, scene);
}
BENCHMARK(BM_FixedStepStillLevel);

void BM_FixedStepRestingBodies(benchmark::State& state) {
    LevelScene scene(static_cast<int>(state.range(0)), true);
    StepRepeatedly(state, scene);
}
BENCHMARK(BM_FixedStepRestingBodies)->Arg(60);

void BM_FixedStepRestingBodiesUnheard(benchmark::State& state) {
    LevelScene scene(static_cast<int>(state.range(0)), false);
    StepRepeatedly(state, scene);
}
BENCHMARK(BM_FixedStepRestingBodiesUnheard)->Arg(60);

}  // namespace
}  // namespace deadeye
