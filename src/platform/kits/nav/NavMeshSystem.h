// The navigation mesh of one world, baked from the scene's still level geometry (see
// PhysicsSystem::SceneryShapes) the first time an agent asks for a path, and baked again
// when that scenery has changed since.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/kits/nav/NavMeshBackend.h"
#include "platform/math/Math.h"

namespace deadeye {

class World;

class NavMeshSystem : public EngineSystem {
public:
    explicit NavMeshSystem(World& world, std::unique_ptr<NavMeshBackend> backend = MakeDefaultNavMeshBackend());

    // The world's navigation, added on first use.
    static NavMeshSystem& Of(World& world);
    // Paths are asked for; frames do nothing to it.
    bool Quiescent() const override { return true; }

    // Changing these bakes the mesh again before the next path.
    const NavMeshSettings& settings() const { return settings_; }
    void set_settings(const NavMeshSettings& settings);

    // The corners of the path from the mesh point nearest from to the reachable mesh point
    // nearest to, both ends included. False when there is no mesh near either point.
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);
    // The mesh point nearest to point, within an agent's height above or below it.
    bool SamplePosition(const Vector3& point, Vector3& onMesh);
    // Bakes now when the scenery changed since the last bake; true when a mesh is there.
    bool Bake();
    // How many times the mesh has been baked.
    int bakeCount() const { return bakeCount_; }

private:
    // How far from a point the mesh is looked for: a little beyond the agent's width and
    // its height above and below, so a walker standing on the ground finds the mesh under it.
    Vector3 SearchExtents() const;

    World& world_;
    std::unique_ptr<NavMeshBackend> backend_;
    NavMeshSettings settings_;
    bool baked_ = false;
    bool hasMesh_ = false;
    int bakeCount_ = 0;
    unsigned long bakedVersion_ = 0;
};

}  // namespace deadeye
