// The navigation mesh on the Recast (baking) and Detour (path finding) libraries.
#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>

#include "platform/kits/nav/NavMeshBackend.h"

namespace deadeye {

class RecastNavMesh final : public NavMeshBackend {
public:
    bool Bake(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
              const NavMeshSettings& settings) override;
    bool NearestPoint(const Vector3& point, const Vector3& extents, Vector3& nearest) const override;
    bool FindPath(const Vector3& start, const Vector3& end, const Vector3& extents,
                  std::vector<Vector3>& corners) const override;

private:
    struct FreeMesh {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };
    // The polygon nearest to point and the point on it; 0 when none lies within extents.
    dtPolyRef Nearest(const Vector3& point, const Vector3& extents, Vector3& onMesh) const;

    std::unique_ptr<dtNavMesh, FreeMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    dtQueryFilter filter_;
};

}  // namespace deadeye
