// Navigation on the game-play scene: baking its mesh from the scenery, and path queries
// between points spread over it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/content/SceneDirector.h"
#include "platform/core/World.h"
#include "platform/kits/nav/NavMeshSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace deadeye {
namespace {

// The game-play scene, loaded once for all runs.
class GamePlay {
public:
    GamePlay() {
        // The data path and the preference store are set before LoadNow, so whatever the scene
        // reads while loading finds the temporary folder and an empty in-memory store.
        Log::SetStderrEnabled(false);
        Log::SetConsole(nullptr);
        Application::SetPersistentDataPath(folder_.Path().string());
        PlayerPrefs::Install(std::make_shared<MemoryPreferenceStore>());
        std::vector<std::string> errors;
        loaded_ = world_.scenes().LoadNow("GamePlay", errors);
        // Only the first load error is kept; the fallback text covers a load that failed without
        // reporting one, so error() has something to say whenever loaded() is false.
        if (!loaded_) error_ = errors.empty() ? "GamePlay did not load" : errors.front();
    }
    // Runs before the members go, so the path is cleared while the folder it named still exists.
    ~GamePlay() { Application::SetPersistentDataPath(""); }
    World& world() { return world_; }
    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }

private:
    // Declared before world_ and so destroyed after it: the folder outlives the world's teardown.
    test::TempFolder folder_;
    World world_;
    bool loaded_ = false;
    std::string error_;
};

// Built on the first call, which both benchmarks make before their timed loops, so loading is not
// measured. A failed load is not retried; each caller has to test loaded().
GamePlay& Scene() {
    static GamePlay scene;
    return scene;
}

void BM_BakeGamePlayNavMesh(benchmark::State& state) {
    if (!Scene().loaded()) return state.SkipWithError(Scene().error().c_str());
    std::size_t volumes = PhysicsSystem::Of(Scene().world()).SceneryShapes().size();
    for (auto _ : state) {
        // A new system each time round, so no bake can reuse the mesh of the one before; its
        // construction and destruction are timed too.
        NavMeshSystem navigation(Scene().world());
        if (!navigation.Bake()) return state.SkipWithError("nothing walkable in the scene");
    }
    state.counters["scenery_volumes"] = static_cast<double>(volumes);
}
BENCHMARK(BM_BakeGamePlayNavMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PathQueryOnGamePlayNavMesh(benchmark::State& state) {
    if (!Scene().loaded()) return state.SkipWithError(Scene().error().c_str());
    NavMeshSystem navigation(Scene().world());
    if (!navigation.Bake()) return state.SkipWithError("nothing walkable in the scene");
    // Points on the mesh below spots scattered over the scenery's extent.
    Vector3 low(Mathf::Infinity), high(-Mathf::Infinity);
    for (const WorldShape& shape : PhysicsSystem::Of(Scene().world()).SceneryShapes()) {
        const Bounds b = shape.bounds();
        low = glm::min(low, b.min());
        high = glm::max(high, b.max());
    }
    // The fixed seed gives the same spots in each run over the same scenery.
    std::mt19937 random(7);
    std::vector<Vector3> points;
    // Spots with no mesh near enough are dropped, so the cap on tries ends the search where little
    // is walkable.
    for (int tries = 0; tries < 20000 && points.size() < 64; ++tries) {
        const Vector3 spot{std::uniform_real_distribution<float>(low.x, high.x)(random),
                           std::uniform_real_distribution<float>(low.y, high.y)(random),
                           std::uniform_real_distribution<float>(low.z, high.z)(random)};
        Vector3 onMesh{0.f};
        if (navigation.SamplePosition(spot, onMesh)) points.push_back(onMesh);
    }
    if (points.size() < 2) return state.SkipWithError("too few points on the mesh");
    std::vector<Vector3> corners;
    std::size_t pair = 0, found = 0, cornerCount = 0;
    for (auto _ : state) {
        const Vector3& from = points[pair % points.size()];
        // With 64 points, pair 0 goes from 0 to 3 and pair 10 from 10 to 73 % 64 = 9. The indices
        // differ by 6 * pair + 3, which is odd, so they never coincide at 64; with fewer points
        // they can.
        const Vector3& to = points[(pair * 7 + 3) % points.size()];
        ++pair;
        if (navigation.CalculatePath(from, to, corners)) {
            ++found;
            cornerCount += corners.size();
        }
        benchmark::DoNotOptimize(corners.data());
    }
    // By now pair equals the number of queries made. The corner average below leaves out queries
    // that found no path.
    state.counters["found_share"] = pair ? static_cast<double>(found) / static_cast<double>(pair) : 0.0;
    state.counters["corners_per_path"] = found ? static_cast<double>(cornerCount) / static_cast<double>(found) : 0.0;
}
BENCHMARK(BM_PathQueryOnGamePlayNavMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace deadeye
