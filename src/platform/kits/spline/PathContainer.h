// A path of waypoints that movers follow: straight legs or a smooth curve through the points,
// open or closed, measured and sampled by distance along it (world units).
//
// The waypoints are, in this order of preference: the listed transforms, the listed points
// (local to this object), or this object's children in sibling order.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;
class Transform;

enum class PathCurve { Linear = 0, CatmullRom = 1 };

struct PathSample {
    Vector3 position{0.f};
    Vector3 tangent{0.f, 0.f, 1.f};  // unit direction of travel
};

class PathContainer : public Component {
public:
    std::vector<Ref<Transform>> waypoints;
    std::vector<Vector3> points;
    PathCurve curve = PathCurve::Linear;
    bool closed = false;  // a last leg runs from the last waypoint back to the first

    // Waypoints in world space, read now (they may move).
    std::vector<Vector3> WaypointPositions() const;
    int waypointCount() const;
    float length() const;
    // The point at `distance` from the start, clamped to the path.
    PathSample SampleAtDistance(float distance) const;
    // Distance from the start to a waypoint (0 for the first).
    float DistanceAtWaypoint(int index) const;

    static void Reflect(Reflector<PathContainer>& r);

private:
    // The transforms that place the waypoints, with their pose versions: when these, the
    // listed points and the settings are unchanged, so is the path.
    struct Source {
        const Transform* transform;
        unsigned long poseVersion;
        bool operator==(const Source&) const = default;
    };
    std::vector<Source> Sources() const;

    // Points along the path close enough together that straight steps between them follow
    // the curve, with the distance to each. Rebuilt when a waypoint or the setting changes.
    struct Table {
        std::vector<Source> sources;
        std::vector<Vector3> localPoints;
        std::vector<Vector3> source;  // waypoints in world space
        PathCurve curve = PathCurve::Linear;
        bool closed = false;
        std::vector<Vector3> points;
        std::vector<float> distances;
        std::vector<std::size_t> waypointSample;  // index into points of each waypoint
    };
    const Table& Sampled() const;
    static void Build(Table& table);

    mutable Table table_;
    mutable bool built_ = false;
};

}  // namespace deadeye
