// Closest-hit ray casts against a mission-sized scene: 200 characters of three colliders
// each (legs box, body capsule, head sphere) among 500 static boxes (the ground, buildings,
// crates). Reports rays per second and the time per ray on one core, and what a ray costs
// right after every character has moved.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace deadeye {
namespace {

constexpr int kCharacters = 200;
constexpr int kStaticBoxes = 500;
constexpr float kHalfArea = 150.f;  // the mission area spans 300 x 300 units

class MissionScene {
public:
    MissionScene() {
        Log::SetStderrEnabled(false);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea);
        std::uniform_real_distribution<float> unit(0.f, 1.f);

        AddBox({0, -0.5f, 0}, {2 * kHalfArea, 1, 2 * kHalfArea}, 0.f);
        for (int i = 1; i < kStaticBoxes; ++i) {
            const Vector3 size{1.f + 9.f * unit(random), 1.f + 14.f * unit(random), 1.f + 9.f * unit(random)};
            AddBox({across(random), size.y / 2.f, across(random)}, size, 360.f * unit(random));
        }
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* root = GameObject::Create("Soldier");
            root->transform()->SetPositionAndRotation({across(random), 0, across(random)},
                                                      Quat::Euler(0, 360.f * unit(random), 0));
            root->AddComponent<Rigidbody>()->set_isKinematic(true);
            AddPart<BoxCollider>(root, "Legs", {0, 0.45f, 0})->set_size({0.4f, 0.9f, 0.3f});
            auto* body = AddPart<CapsuleCollider>(root, "Body", {0, 1.2f, 0});
            body->set_radius(0.25f);
            body->set_height(0.9f);
            AddPart<SphereCollider>(root, "Head", {0, 1.72f, 0})->set_radius(0.13f);
            chests_.push_back(root->transform()->TransformPoint({0, 1.3f, 0}));
            roots_.push_back(root->transform());
        }
    }

    // Shots of a sniper on a raised post at the area's edge, aimed at random characters'
    // chests with a few degrees of error, so they hit heads, bodies, legs, walls and ground.
    std::vector<Ray> AimedShots(int count) const {
        std::mt19937 random(11);
        std::uniform_int_distribution<std::size_t> pick(0, chests_.size() - 1);
        std::normal_distribution<float> error(0.f, 0.01f);
        const Vector3 post{0, 25, -kHalfArea - 20};
        std::vector<Ray> rays;
        for (int i = 0; i < count; ++i) {
            const Vector3 aim = glm::normalize(chests_[pick(random)] - post);
            rays.push_back({post, glm::normalize(aim + Vector3(error(random), error(random), error(random)))});
        }
        return rays;
    }

    // Rays from random points at eye height in random level directions.
    std::vector<Ray> WanderingRays(int count) const {
        std::mt19937 random(13);
        std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea);
        std::uniform_real_distribution<float> angle(0.f, 2.f * Mathf::PI);
        std::uniform_real_distribution<float> tilt(-0.1f, 0.05f);
        std::vector<Ray> rays;
        for (int i = 0; i < count; ++i) {
            const float a = angle(random);
            rays.push_back({{across(random), 1.6f, across(random)},
                            glm::normalize(Vector3(std::cos(a), tilt(random), std::sin(a)))});
        }
        return rays;
    }

    // Every character steps a little, as they do each frame while walking their paths.
    void WalkEveryone(float step) {
        for (Transform* root : roots_) root->set_position(root->position() + root->forward() * step);
    }

private:
    static void AddBox(const Vector3& position, const Vector3& size, float yaw) {
        GameObject* object = GameObject::Create("Box");
        object->transform()->SetPositionAndRotation(position, Quat::Euler(0, yaw, 0));
        object->AddComponent<BoxCollider>()->set_size(size);
    }
    template <class C>
    static C* AddPart(GameObject* root, const char* name, const Vector3& localPosition) {
        GameObject* part = GameObject::Create(name, root->transform());
        part->transform()->set_localPosition(localPosition);
        return part->AddComponent<C>();
    }

    World world_;
    std::vector<Vector3> chests_;
    std::vector<Transform*> roots_;
};

void CastAll(benchmark::State& state, const std::vector<Ray>& rays) {
    std::size_t next = 0, hits = 0;
    for (auto _ : state) {
        const Ray& ray = rays[next];
        next = (next + 1) % rays.size();
        RaycastHit hit;
        const bool struck = Physics::Raycast(ray, hit, 2000.f);
        hits += struck ? 1 : 0;
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["rays/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Seconds per ray, which the report prints with an SI prefix ("469n" is 469 ns).
    state.counters["time/ray"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_RaycastAimedShots(benchmark::State& state) {
    MissionScene scene;
    const auto rays = scene.AimedShots(4096);
    CastAll(state, rays);
}
BENCHMARK(BM_RaycastAimedShots);

void BM_RaycastWanderingRays(benchmark::State& state) {
    MissionScene scene;
    const auto rays = scene.WanderingRays(4096);
    CastAll(state, rays);
}
BENCHMARK(BM_RaycastWanderingRays);

// The worst case for the query tables: every character moved since the last query, so the
// ray first brings 600 collider volumes up to date and refits the tree.
void BM_RaycastAfterEveryoneMoved(benchmark::State& state) {
    MissionScene scene;
    const auto rays = scene.AimedShots(4096);
    std::size_t next = 0;
    float step = 0.01f;
    for (auto _ : state) {
        scene.WalkEveryone(step);
        step = -step;
        const Ray& ray = rays[next];
        next = (next + 1) % rays.size();
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(ray.origin, ray.direction, hit, 2000.f));
    }
    state.counters["time/frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastAfterEveryoneMoved);

}  // namespace
}  // namespace deadeye
