// Baking one tile of navigation mesh with Recast and walking it with Detour.
#include "platform/backends/RecastNavMesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace deadeye {

namespace {

// A path longer than this many polygons is cut short; far beyond any level's corridors.
constexpr int kMaxPathPolygons = 1024;
// Cells across the longer side of the scene at most: a huge level is sampled more coarsely
// rather than taking seconds and hundreds of megabytes to bake.
constexpr float kMaxCellsAcross = 512.f;
// The search stops adding nodes at this limit, and Detour then answers with the best partial path
// found so far rather than failing.
constexpr int kQueryNodes = 4096;

// The free function is a template argument, so the deleter holds no state. Each early return in
// Bake releases whatever Recast objects exist by then.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

// Turns triangle soup into voxels, then open space, regions, contours and polygons, and packs
// these into a single Detour tile. Both members are dropped first and set again only after the
// last step succeeds, so a failed bake leaves no mesh and the queries find nothing.
bool RecastNavMesh::Bake(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                         const NavMeshSettings& settings) {
    // The query points into the mesh, so it goes first.
    query_.reset();
    mesh_.reset();
    const int vertexCount = static_cast<int>(vertices.size());
    // Indices left over after the last full triple are ignored: 7 indices give 2 triangles.
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    if (vertexCount == 0 || triangleCount == 0) return false;
    // Recast reads the vertices as one run of floats, which needs Vector3 to be exactly three
    // packed floats. Taking the first element is valid only after the empty check above.
    const float* points = &vertices[0].x;

    rcConfig config{};
    rcCalcBounds(points, vertexCount, config.bmin, config.bmax);
    const float across = std::max(config.bmax[0] - config.bmin[0], config.bmax[2] - config.bmin[2]);
    // The coarser of the two sizes wins. With a cell size of 0.3, a scene 100 units across keeps
    // 0.3 (100 / 512 is about 0.2), while one 1024 across gets cells of 2.
    config.cs = std::max(settings.cellSize, across / kMaxCellsAcross);
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    // From here the agent's measures are in whole cells, rounded to the cautious side: height and
    // radius up, climb down. With cells of 0.3, a height of 2 becomes 7, a climb of 0.5 becomes 1
    // and a radius of 0.5 becomes 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Also in cells: 12 world units are 24 cells of 0.5. Longer border edges get split.
    config.maxEdgeLen = static_cast<int>(12.f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas count cells, not world units, so the ground they cover grows when the cell size
    // does.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Six is the most vertices Detour accepts per polygon; dtCreateNavMeshData refuses more.
    config.maxVertsPerPoly = 6;
    // The detail sampling values are in world units again, unlike the cell counts above.
    config.detailSampleDist = config.cs * 6.f;
    config.detailSampleMaxError = config.ch;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // False turns off Recast's logging and timers.
    rcContext context(false);
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                       config.cs, config.ch))
        return false;
    // Recast judges ground by the way a triangle faces, so each is taken facing up.
    std::vector<int> upward(triangles.begin(), triangles.begin() + triangleCount * 3);
    for (int t = 0; t < triangleCount; ++t) {
        int* corner = &upward[static_cast<std::size_t>(t) * 3];
        // Corners (0,0,0), (1,0,0), (0,0,1) give the normal (0,-1,0), so the last two are swapped.
        // The caller's indices stay as they were, since only the copy changes.
        const Vector3 normal = glm::cross(vertices[corner[1]] - vertices[corner[0]], vertices[corner[2]] - vertices[corner[0]]);
        if (normal.y < 0.f) std::swap(corner[1], corner[2]);
    }
    // Zero is Recast's unwalkable area. The marking call changes only triangles within the slope
    // limit; steeper ones keep zero but are still rasterized, so they stand as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, points, vertexCount, upward.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, points, vertexCount, upward.data(), areas.data(), triangleCount, *solid,
                              config.walkableClimb))
        return false;
    // The order matters: this filter makes low obstacles such as kerbs walkable again, and would
    // undo the ledge filter's work if it ran after it.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    // Holds the open space above the solid spans, with links between neighbours, which the
    // remaining steps work on.
    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return false;
    // Nothing below reads the solid voxels, so their memory is returned before the next structures
    // are built.
    solid.reset();
    // Monotone regions: a fraction of the watershed's cost, and long thin polygons do not
    // matter to paths that are cut to their corners.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildRegionsMonotone(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        return false;
    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return false;
    PolyMesh polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) return false;
    // Adds height samples, so that points on a polygon follow the ground more closely than its
    // flat outline would.
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
        return false;
    // The steps above can succeed with nothing to walk on, for instance when all ground is too
    // steep or too narrow for the agent.
    if (polygons->npolys == 0) return false;
    // Detour's default filter passes only polygons with at least one flag set, so without this
    // every query would come back empty.
    for (int i = 0; i < polygons->npolys; ++i)
        if (polygons->areas[i] == RC_WALKABLE_AREA) polygons->flags[i] = 1;

    // The parameters only borrow the Recast arrays; dtCreateNavMeshData copies them into a block
    // of its own.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, not the cell counts Recast was given.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The bounding volume tree speeds up finding the polygons near a point.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    std::unique_ptr<dtNavMesh, FreeMesh> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds. Until then it is still
    // ours, so the failure path frees it.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    // Declared after the mesh, so on an early return it is destroyed before the mesh it refers to.
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) return false;
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    return true;
}

// Extents reach to both sides of the point, so 2 searches a box 4 wide. A search that finds
// nothing still counts as a success in Detour and leaves the polygon at 0, so both outcomes give
// 0.
dtPolyRef RecastNavMesh::Nearest(const Vector3& point, const Vector3& extents, Vector3& onMesh) const {
    if (!query_) return 0;
    dtPolyRef polygon = 0;
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, &filter_, &polygon, &onMesh.x))) return 0;
    return polygon;
}

bool RecastNavMesh::NearestPoint(const Vector3& point, const Vector3& extents, Vector3& nearest) const {
    return Nearest(point, extents, nearest) != 0;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through it to get the corners. On failure corners is left empty.
bool RecastNavMesh::FindPath(const Vector3& start, const Vector3& end, const Vector3& extents,
                             std::vector<Vector3>& corners) const {
    corners.clear();
    Vector3 from{0.f}, to{0.f};
    const dtPolyRef first = Nearest(start, extents, from);
    const dtPolyRef last = Nearest(end, extents, to);
    // Without a baked mesh both are 0, so query_ is not touched below while null.
    if (first == 0 || last == 0) return false;
    std::vector<dtPolyRef> path(kMaxPathPolygons);
    int length = 0;
    if (dtStatusFailed(query_->findPath(first, last, &from.x, &to.x, &filter_, path.data(), &length, kMaxPathPolygons)) ||
        length == 0)
        return false;
    // When the end lies on ground the start cannot reach, the path ends at the nearest
    // point it can reach.
    if (path[static_cast<std::size_t>(length - 1)] != last)
        query_->closestPointOnPoly(path[static_cast<std::size_t>(length - 1)], &to.x, &to.x, nullptr);
    // A separate limit on corners, with the same value as the one on polygons.
    std::vector<Vector3> straight(kMaxPathPolygons);
    int count = 0;
    // The result includes the start and the end as well as the turns. The two null arguments
    // decline per-corner flags and polygon references.
    if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, path.data(), length, &straight[0].x, nullptr, nullptr,
                                                &count, kMaxPathPolygons)) ||
        count == 0)
        return false;
    corners.assign(straight.begin(), straight.begin() + count);
    return true;
}

std::unique_ptr<NavMeshBackend> MakeDefaultNavMeshBackend() { return std::make_unique<RecastNavMesh>(); }

}  // namespace deadeye
