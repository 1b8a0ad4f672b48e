// Turning the scenery's volumes into triangles for the baker and answering path requests.
#include "platform/kits/nav/NavMeshSystem.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace deadeye {

namespace {

// The twelve triangles of the box around a volume: exact for boxes, and the footprint of
// the cover a sphere or capsule gives for the rest.
void AddBlock(const WorldShape& shape, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    Vector3 half = shape.halfExtents;
    if (shape.kind == ShapeKind::Sphere) half = Vector3(shape.radius);
    if (shape.kind == ShapeKind::Capsule) half = {shape.radius, shape.halfSegment + shape.radius, shape.radius};
    const int first = static_cast<int>(vertices.size());
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
        vertices.push_back(shape.center + shape.rotation * local);
    }
    // Corners by bits x, y, z; each face as two triangles.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& face : kFaces) {
        for (int k : {face[0], face[1], face[2], face[0], face[2], face[3]}) triangles.push_back(first + k);
    }
}

}  // namespace

NavMeshSystem::NavMeshSystem(World& world, std::unique_ptr<NavMeshBackend> backend)
    : world_(world), backend_(std::move(backend)) {}

NavMeshSystem& NavMeshSystem::Of(World& world) {
    if (auto* existing = world.GetSystem<NavMeshSystem>()) return *existing;
    return world.AddSystem<NavMeshSystem>(world);
}

void NavMeshSystem::set_settings(const NavMeshSettings& settings) {
    settings_ = settings;
    baked_ = false;
}

bool NavMeshSystem::Bake() {
    PhysicsSystem& physics = PhysicsSystem::Of(world_);
    const unsigned long version = physics.sceneryVersion();
    if (baked_ && version == bakedVersion_) return hasMesh_;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const WorldShape& shape : physics.SceneryShapes()) AddBlock(shape, vertices, triangles);
    hasMesh_ = backend_->Bake(vertices, triangles, settings_);
    baked_ = true;
    ++bakeCount_;
    bakedVersion_ = version;
    return hasMesh_;
}

Vector3 NavMeshSystem::SearchExtents() const {
    return {settings_.agentRadius * 2.f, settings_.agentHeight, settings_.agentRadius * 2.f};
}

bool NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
    corners.clear();
    if (!Bake()) return false;
    return backend_->FindPath(from, to, SearchExtents(), corners);
}

bool NavMeshSystem::SamplePosition(const Vector3& point, Vector3& onMesh) {
    if (!Bake()) return false;
    return backend_->NearestPoint(point, SearchExtents(), onMesh);
}

}  // namespace deadeye
