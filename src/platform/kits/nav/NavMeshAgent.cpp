// The walk along a path's corners: accelerate, brake into the stopping distance, turn towards travel.
#include "platform/kits/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/Time.h"
#include "platform/kits/nav/NavMeshSystem.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Closer than this to the stopping circle counts as there, so rounding cannot keep it creeping.
constexpr float kArrived = 1e-4f;
// A path ending this close to its target across the ground has reached it.
constexpr float kOnTarget = 1e-3f;
Vector3 Flat(const Vector3& v) { return {v.x, 0.f, v.z}; }
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) return false;
    // A destination at infinity (or not a number) would carry the transform there.
    if (!Vec3::IsFinite(target)) {
        Log::Line("NavMeshAgent: ", gameObject()->name(), " refused a destination that is not a finite point");
        return false;
    }
    std::vector<Vector3> corners;
    if (!NavMeshSystem::Of(gameObject()->world()).CalculatePath(transform()->position(), target, corners)) {
        // Said once until a path is found again: callers may keep asking every frame.
        if (!toldNoPath_)
            Log::Line("NavMeshAgent: ", gameObject()->name(), " found no navigation mesh near itself or its destination");
        toldNoPath_ = true;
        return false;
    }
    toldNoPath_ = false;
    // A target on the mesh is kept as given (its height included); one off it gives way to
    // the nearest point the path reaches.
    if (Vec3::Magnitude(Flat(corners.back() - target)) <= kOnTarget) corners.back() = target;
    destination_ = corners.back();
    // The first corner is where the agent stands.
    corners_.assign(corners.begin() + 1, corners.end());
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    corners_.clear();
    velocity_ = Vec3::zero;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!Vec3::IsFinite(position)) {
        Log::Line("NavMeshAgent: ", gameObject()->name(), " refused a warp to a point that is not finite");
        return false;
    }
    transform()->set_position(position);
    ResetPath();
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    float left = 0.f;
    Vector3 from = transform()->position();
    for (const Vector3& corner : corners_) {
        left += Vec3::Magnitude(Flat(corner - from));
        from = corner;
    }
    return left;
}

void NavMeshAgent::Advance(float distance) {
    Transform& t = *transform();
    Vector3 here = t.position();
    std::size_t passed = 0;
    while (passed < corners_.size()) {
        const Vector3 toCorner = Flat(corners_[passed] - here);
        const float gap = Vec3::Magnitude(toCorner);
        if (gap > distance) {
            here += toCorner * (distance / gap);
            break;
        }
        // The last corner stays, so the agent keeps heading for its destination.
        if (passed + 1 == corners_.size()) {
            here += toCorner;
            break;
        }
        here += toCorner;
        distance -= gap;
        ++passed;
    }
    corners_.erase(corners_.begin(), corners_.begin() + static_cast<std::ptrdiff_t>(passed));
    t.set_position(here);
}

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime;
    if (!hasPath_ || isStopped || dt <= 0.f) {
        if (!hasPath_ || isStopped) velocity_ = Vec3::zero;
        return;
    }
    const Vector3 here = transform()->position();
    const float left = remainingDistance() - std::max(0.f, stoppingDistance);
    // The stopping circle is measured along the path, round its corners.
    if (left <= kArrived || corners_.empty()) {
        velocity_ = Vec3::zero;
        return;
    }
    float wanted = std::max(0.f, speed);
    // Brake so that the speed can fall to zero within the distance left.
    if (autoBraking && acceleration > 0.f) wanted = std::min(wanted, std::sqrt(2.f * acceleration * left));
    const float current = Vec3::Magnitude(velocity_);
    const float next = acceleration > 0.f ? Mathf::MoveTowards(current, wanted, acceleration * dt) : wanted;
    // Never step past the stopping circle, whatever the frame length.
    Advance(std::min(next * dt, left));
    const Vector3 moved = Flat(transform()->position() - here);
    velocity_ = moved / dt;
    const Vector3 heading = Vec3::Normalized(moved);
    if (updateRotation && heading != Vec3::zero) {
        const Quaternion facing = Quat::LookRotation(heading);
        transform()->set_rotation(Quat::RotateTowards(transform()->rotation(), facing, angularSpeed * dt));
    }
}

void NavMeshAgent::Reflect(Reflector<NavMeshAgent>& r) {
    r.base<Behaviour>();
    r.field("speed", &NavMeshAgent::speed).field("angularSpeed", &NavMeshAgent::angularSpeed);
    r.field("acceleration", &NavMeshAgent::acceleration).field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    r.field("autoBraking", &NavMeshAgent::autoBraking).field("updateRotation", &NavMeshAgent::updateRotation);
    r.field("isStopped", &NavMeshAgent::isStopped);
    r.method("ResetPath", &NavMeshAgent::ResetPath);
}

DEADEYE_REGISTER(NavMeshAgent)

}  // namespace deadeye
