// Walks its object to a destination along the shortest path over the world's navigation
// mesh, around walls and cover, turning to face where it goes, and halts within the
// stopping distance. Heights are left alone: distances are measured across the ground
// (x and z). Speeds are per second of game time.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T>
class Reflector;

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;           // top speed, units per second
    float angularSpeed = 120.f;   // turning, degrees per second
    float acceleration = 8.f;     // units per second squared; 0 or less reaches top speed at once
    float stoppingDistance = 0.f;
    bool autoBraking = true;      // slow down so as to halt at the stopping distance
    bool updateRotation = true;
    bool isStopped = false;       // holds the agent still without forgetting its destination

    // Finds the path to target and starts along it. A target off the mesh (inside cover, or
    // on ground the agent cannot reach) is replaced by the nearest point it can reach. False,
    // keeping the path it had, when the agent is not active in the scene or there is no mesh
    // within reach of the agent or of the target.
    bool SetDestination(const Vector3& target);
    // Where the path ends: the reachable point nearest to the target asked for.
    const Vector3& destination() const { return destination_; }
    void set_destination(const Vector3& target) { SetDestination(target); }
    void ResetPath();
    // Moves the agent at once, forgetting its destination.
    bool Warp(const Vector3& position);

    bool hasPath() const { return hasPath_; }
    // Ground distance left along the path; 0 without one.
    float remainingDistance() const;
    const Vector3& velocity() const { return velocity_; }
    // The corners still ahead, the destination last.
    const std::vector<Vector3>& corners() const { return corners_; }

    void Update() override;

    static void Reflect(Reflector<NavMeshAgent>& r);

private:
    // Moves along the corners by distance across the ground, dropping those it passes.
    void Advance(float distance);

    std::vector<Vector3> corners_;
    Vector3 destination_{0.f};
    Vector3 velocity_{0.f};
    bool hasPath_ = false;
    bool toldNoPath_ = false;
};

}  // namespace deadeye
