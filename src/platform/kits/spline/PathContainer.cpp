// Sampling a path: Catmull-Rom segments flattened to short straight steps and measured.
#include "platform/kits/spline/PathContainer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {

// Straight steps per curved leg; enough for smooth motion on legs of game size.
constexpr int kStepsPerCurvedLeg = 16;

// Flattens the waypoints into a table of points with the running distance to each, and answers
// queries by distance from it. Sampled compares the current sources and settings with those in the
// table and calls Build when they differ; length, waypointCount, SampleAtDistance and
// DistanceAtWaypoint all go through it. The curve formula gives p1 at t = 0 and p2 at t = 1, so a
// curved path still passes through its waypoints.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 + (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

}  // namespace

// A list that is not empty decides the branch even if all its references are unset; the path is
// then empty and does not fall back to points or children. Unset entries are skipped, so later
// waypoints move down in index.
std::vector<Vector3> PathContainer::WaypointPositions() const {
    std::vector<Vector3> positions;
    if (!waypoints.empty()) {
        for (const Ref<Transform>& waypoint : waypoints)
            if (waypoint) positions.push_back(waypoint->position());
    } else if (!points.empty()) {
        for (const Vector3& point : points) positions.push_back(transform()->TransformPoint(point));
    } else {
        for (Transform* child : transform()->children()) positions.push_back(child->position());
    }
    return positions;
}

int PathContainer::waypointCount() const { return static_cast<int>(Sampled().source.size()); }

float PathContainer::length() const {
    const Table& table = Sampled();
    return table.distances.empty() ? 0.f : table.distances.back();
}

// Must choose its branch as WaypointPositions does, or a moved waypoint would go unnoticed. For
// listed points this object's transform is enough, since Sampled compares the points themselves.
std::vector<PathContainer::Source> PathContainer::Sources() const {
    std::vector<Source> sources;
    if (!waypoints.empty()) {
        for (const Ref<Transform>& waypoint : waypoints)
            if (waypoint) sources.push_back({waypoint.get(), waypoint->poseVersion()});
    } else if (!points.empty()) {
        sources.push_back({transform(), transform()->poseVersion()});
    } else {
        for (const Transform* child : transform()->children()) sources.push_back({child, child->poseVersion()});
    }
    return sources;
}

const PathContainer::Table& PathContainer::Sampled() const {
    std::vector<Source> sources = Sources();
    if (!built_ || sources != table_.sources || points != table_.localPoints || curve != table_.curve ||
        closed != table_.closed) {
        table_.sources = std::move(sources);
        table_.localPoints = points;
        table_.source = WaypointPositions();
        table_.curve = curve;
        table_.closed = closed;
        Build(table_);
        built_ = true;
    }
    // The reference is to the shared cache: a later call that rebuilds the table changes what it
    // shows.
    return table_;
}

// Open and curved, three waypoints give 33 points, with waypointSample 0, 16, 32. Closed and
// straight, a 3-4-5 triangle gives four points at distances 0, 3, 7, 12; the last point repeats
// the first.
void PathContainer::Build(Table& table) {
    const std::vector<Vector3>& p = table.source;
    table.points.clear();
    table.distances.clear();
    table.waypointSample.clear();
    const int n = static_cast<int>(p.size());
    if (n == 0) return;
    // With two waypoints a closing leg would only retrace the first, so closed takes effect from
    // three.
    const bool loops = table.closed && n > 2;
    const int legs = loops ? n : n - 1;
    // Neighbours beyond the ends of an open path are mirrored, so the curve leaves the first
    // and reaches the last waypoint heading along the first and last legs.
    auto at = [&](int i) -> Vector3 {
        // The remainder of a negative index is negative in C++, hence the added n: for n = 4,
        // index -1 becomes 3.
        if (loops) return p[static_cast<std::size_t>((i % n + n) % n)];
        if (i < 0) return n > 1 ? 2.f * p[0] - p[1] : p[0];
        if (i >= n) return n > 1 ? 2.f * p[static_cast<std::size_t>(n - 1)] - p[static_cast<std::size_t>(n - 2)] : p.back();
        return p[static_cast<std::size_t>(i)];
    };
    const int steps = table.curve == PathCurve::CatmullRom ? kStepsPerCurvedLeg : 1;
    table.points.push_back(p[0]);
    table.waypointSample.push_back(0);
    for (int leg = 0; leg < legs; ++leg) {
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            table.points.push_back(steps == 1 ? at(leg + 1) : CatmullRom(at(leg - 1), at(leg), at(leg + 1), at(leg + 2), t));
        }
        // The closing leg ends on waypoint 0, which already has its entry, so it adds none.
        if (leg + 1 < n) table.waypointSample.push_back(table.points.size() - 1);
    }
    table.distances.resize(table.points.size());
    table.distances[0] = 0.f;
    for (std::size_t i = 1; i < table.points.size(); ++i)
        table.distances[i] = table.distances[i - 1] + Vec3::Distance(table.points[i - 1], table.points[i]);
}

// An empty path gives this object's own position and a single waypoint gives its place, both with
// the default tangent. The search further down needs at least two points.
PathSample PathContainer::SampleAtDistance(float distance) const {
    const Table& table = Sampled();
    PathSample sample;
    if (table.points.empty()) {
        sample.position = transform()->position();
        return sample;
    }
    if (table.points.size() == 1) {
        sample.position = table.points[0];
        return sample;
    }
    distance = Mathf::Clamp(distance, 0.f, table.distances.back());
    // The step containing `distance`; a step of no length is skipped for its direction.
    auto upper = std::upper_bound(table.distances.begin() + 1, table.distances.end() - 1, distance);
    // The search leaves out the first and last entries, so i - 1 and i are both valid. With
    // distances 0, 3, 7, 12, distance 5 gives i = 2 and t = 0.5, and 12 gives i = 3 and t = 1.
    std::size_t i = static_cast<std::size_t>(upper - table.distances.begin());
    const float stepLength = table.distances[i] - table.distances[i - 1];
    const float t = stepLength > 0.f ? (distance - table.distances[i - 1]) / stepLength : 1.f;
    sample.position = table.points[i - 1] + (table.points[i] - table.points[i - 1]) * t;
    for (std::size_t k = i; k < table.points.size(); ++k)
        if (table.distances[k] > table.distances[k - 1]) {
            sample.tangent = Vec3::Normalized(table.points[k] - table.points[k - 1]);
            return sample;
        }
    // Reached when only steps of no length remain, as with a repeated last waypoint: the direction
    // then comes from the last real step before it.
    for (std::size_t k = i - 1; k > 0; --k)
        if (table.distances[k] > table.distances[k - 1]) {
            sample.tangent = Vec3::Normalized(table.points[k] - table.points[k - 1]);
            break;
        }
    return sample;
}

// An index out of range gives 0, the same as the first waypoint, so callers must check the range
// themselves.
float PathContainer::DistanceAtWaypoint(int index) const {
    const Table& table = Sampled();
    if (index < 0 || static_cast<std::size_t>(index) >= table.waypointSample.size()) return 0.f;
    return table.distances[table.waypointSample[static_cast<std::size_t>(index)]];
}

void PathContainer::Reflect(Reflector<PathContainer>& r) {
    r.base<Component>();
    r.field("waypoints", &PathContainer::waypoints).field("points", &PathContainer::points);
    r.field("curve", &PathContainer::curve).field("closed", &PathContainer::closed);
}

DEADEYE_REGISTER(PathContainer)

}  // namespace deadeye
