// The navigation mesh behind the agents: baked from the walkable triangles of a scene, then
// asked for points on it and for paths across it. Only our own types cross this boundary;
// the implementation lives with the other backends.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace deadeye {

// The walker the mesh is baked for, and how finely the scene is sampled.
struct NavMeshSettings {
    float agentRadius = 0.5f;   // the mesh keeps this far from walls and cover
    float agentHeight = 2.f;    // headroom a walkable place needs
    float maxClimb = 0.4f;      // step a walker goes up without a slope
    float maxSlope = 45.f;      // steepest walkable ground, in degrees
    float cellSize = 0.3f;      // across the ground
    float cellHeight = 0.1f;    // upwards
};

class NavMeshBackend {
public:
    virtual ~NavMeshBackend() = default;

    // Replaces the mesh by one baked from triangles (three vertex indices each, any winding);
    // false when nothing walkable came of them, which leaves no mesh.
    virtual bool Bake(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                      const NavMeshSettings& settings) = 0;
    // The point of the mesh nearest to point within extents (half sizes of a search box).
    virtual bool NearestPoint(const Vector3& point, const Vector3& extents, Vector3& nearest) const = 0;
    // The corners of the shortest path from the mesh point nearest start to the reachable mesh
    // point nearest end, both first and last included; false when either has no mesh within
    // extents.
    virtual bool FindPath(const Vector3& start, const Vector3& end, const Vector3& extents,
                          std::vector<Vector3>& corners) const = 0;
};

// The navigation mesh the engine ships with.
std::unique_ptr<NavMeshBackend> MakeDefaultNavMeshBackend();

}  // namespace deadeye
