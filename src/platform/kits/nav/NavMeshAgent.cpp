// The straight-line walk: accelerate, brake into the stopping distance, turn towards travel.
#include "platform/kits/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"

namespace deadeye {

namespace {
// Closer than this to the stopping circle counts as there, so rounding cannot keep it creeping.
constexpr float kArrived = 1e-4f;
Vector3 Flat(const Vector3& v) { return {v.x, 0.f, v.z}; }
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) return false;
    // A destination at infinity (or not a number) would carry the transform there.
    if (!Vec3::IsFinite(target)) {
        Log::Line("NavMeshAgent: ", gameObject()->name(), " refused a destination that is not a finite point");
        return false;
    }
    destination_ = target;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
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
    return hasPath_ ? Vec3::Magnitude(Flat(destination_ - transform()->position())) : 0.f;
}

void NavMeshAgent::Update() {
    const float dt = Time::deltaTime;
    if (!hasPath_ || isStopped || dt <= 0.f) {
        if (!hasPath_ || isStopped) velocity_ = Vec3::zero;
        return;
    }
    const Vector3 here = transform()->position();
    const Vector3 toGoal = Flat(destination_ - here);
    const float left = Vec3::Magnitude(toGoal) - std::max(0.f, stoppingDistance);
    if (left <= kArrived) {
        velocity_ = Vec3::zero;
        return;
    }
    const Vector3 heading = Vec3::Normalized(toGoal);
    float wanted = std::max(0.f, speed);
    // Brake so that the speed can fall to zero within the distance left.
    if (autoBraking && acceleration > 0.f) wanted = std::min(wanted, std::sqrt(2.f * acceleration * left));
    const float current = Vec3::Magnitude(velocity_);
    const float next = acceleration > 0.f ? Mathf::MoveTowards(current, wanted, acceleration * dt) : wanted;
    // Never step past the stopping circle, whatever the frame length.
    const float step = std::min(next * dt, left);
    transform()->set_position(here + heading * step);
    velocity_ = heading * (step / dt);
    if (updateRotation) {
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
